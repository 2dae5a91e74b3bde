# The two commands of the README: `make run` plays, `make test` builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
RUN_ARGS ?=

.PHONY: run test bench format deps build configure clean sanitize fuzz soak web serve-web test-web bench-web

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@bash scripts/play $(BUILD_DIR) $(RUN_ARGS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/bench $(BUILD_DIR)

format:
	@bash scripts/format

# Long checks, each in a build folder of its own (see the README).
sanitize: deps
	@bash scripts/sanitize $(BUILD_DIR)-sanitize $(JOBS)

FUZZ_S ?= 60
fuzz:
	@bash scripts/install-deps --fuzz
	@bash scripts/fuzz $(BUILD_DIR)-fuzz $(JOBS) $(FUZZ_S)

soak: build
	@bash scripts/soak $(BUILD_DIR)

# The phone-browser build (see the README): build-web/ is the site, served as it is.
WEB_DIR ?= build-web
SERVE_ARGS ?=
web:
	@bash scripts/install-deps --web
	@bash scripts/web-build $(WEB_DIR) $(JOBS)

serve-web: web
	@python3 scripts/serve-web $(WEB_DIR) $(SERVE_ARGS)

test-web: web build
	@bash scripts/test-web $(WEB_DIR)

bench-web: web build
	@bash scripts/test-web $(WEB_DIR) --bench $(BUILD_DIR)

clean:
	@rm -rf $(BUILD_DIR) $(WEB_DIR)
