#!/usr/bin/env python3
"""A newcomer at the game: plays a real window with real mouse events, knowing only what the screen
shows. It looks for the blue digger and the gold of keys, doors and the crown, drags the mouse from
where it pressed toward the nearest gold it has not reached, and taps CONTINUE on the win screen.
It prints how long each level took from the first touch to the win screen."""
import struct
import subprocess
import sys
import time

DISPLAY = sys.argv[1] if len(sys.argv) > 1 else ":99"
LEVELS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
LEVEL_LIMIT_S = float(sys.argv[3]) if len(sys.argv) > 3 else 240


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], env={"DISPLAY": DISPLAY}, check=False)


def tap(x, y):
    """A finger's tap: down, held for a few frames even of a slow software renderer, up."""
    xdo("mousemove", int(x), int(y))
    time.sleep(0.3)
    xdo("mousedown", 1)
    time.sleep(0.5)
    xdo("mouseup", 1)


def grab():
    """The whole X screen as (width, height, rows of (r, g, b) bytes), from xwd's dump."""
    data = subprocess.run(["xwd", "-root", "-silent"], env={"DISPLAY": DISPLAY}, capture_output=True).stdout
    header_size = struct.unpack(">I", data[0:4])[0]
    fields = struct.unpack(">25I", data[0:100])
    width, height, bits_per_pixel, bytes_per_line, ncolors = fields[4], fields[5], fields[11], fields[12], fields[19]
    start = header_size + ncolors * 12
    if bits_per_pixel != 32:
        raise SystemExit("newcomer: expected a 32-bit screen")
    pixels = data[start:start + bytes_per_line * height]
    return width, height, bytes_per_line, pixels


def at(shot, x, y):
    width, height, stride, pixels = shot
    i = y * stride + x * 4
    return pixels[i + 2], pixels[i + 1], pixels[i]  # stored as B, G, R, X


def blobs(shot, test, step=3, least=6):
    """Connected clumps of sampled pixels that pass `test`: (centre x, centre y, size, width, height)."""
    width, height, _, _ = shot
    cols, rows = width // step, height // step
    hit = [[test(*at(shot, c * step, r * step)) for c in range(cols)] for r in range(rows)]
    seen = [[False] * cols for _ in range(rows)]
    found = []
    for r in range(rows):
        for c in range(cols):
            if not hit[r][c] or seen[r][c]:
                continue
            stack, cells = [(r, c)], []
            seen[r][c] = True
            while stack:
                y, x = stack.pop()
                cells.append((y, x))
                for ny, nx in ((y + 1, x), (y - 1, x), (y, x + 1), (y, x - 1)):
                    if 0 <= ny < rows and 0 <= nx < cols and hit[ny][nx] and not seen[ny][nx]:
                        seen[ny][nx] = True
                        stack.append((ny, nx))
            if len(cells) < least:
                continue
            ys = [y for y, _ in cells]
            xs = [x for _, x in cells]
            found.append((sum(xs) / len(xs) * step, sum(ys) / len(ys) * step, len(cells),
                          (max(xs) - min(xs) + 1) * step, (max(ys) - min(ys) + 1) * step))
    return found


def is_digger(r, g, b):
    return b > 150 and r < 90 and 70 < g < 190 and b - g > 50


def is_gold(r, g, b):
    return r > 200 and 150 < g < 230 and b < 110


SWEEP = [(-1, 0.3)] * 2 + [(1, 0.3)] * 4 + [(0, 1)] * 2


def is_band(blob):
    """A door's gold band: wide and flat."""
    return blob[3] > 50 and blob[3] >= 4 * blob[4]


def is_continue(r, g, b):
    return 30 < r < 80 and 160 < g < 215 and 50 < b < 110


def continue_buttons(shot, width):
    return [b for b in blobs(shot, is_continue, step=6, least=20) if b[3] > width * 0.3]


def main():
    shot = grab()
    width, height = shot[0], shot[1]
    press = (width // 2, int(height * 0.62))
    results = []
    for level in range(LEVELS):
        started = None
        pressed = False
        last_place, still_since, dodge_until, dodge = None, time.time(), 0, (1, 0)
        phase = "key"
        key_seen, last_target, level_started = time.time(), None, time.time()
        while True:
            shot = grab()
            buttons = continue_buttons(shot, width)
            if buttons and started is not None:
                if pressed:
                    xdo("mouseup", 1)
                elapsed = time.time() - started
                results.append(elapsed)
                print(f"newcomer: level {level + 1} won after {elapsed:.1f} s", flush=True)
                time.sleep(1.2)
                x, y = buttons[0][0], buttons[0][1]
                # The next level is in once the win screen has gone; a tap the game missed (it
                # reads the pointer once a frame) is tapped again.
                while continue_buttons(grab(), width):
                    tap(x, y)
                    time.sleep(1.5)
                time.sleep(1.0)
                break
            if started is not None and time.time() - started > LEVEL_LIMIT_S:
                print(f"newcomer: level {level + 1} not won in {LEVEL_LIMIT_S:.0f} s", flush=True)
                return 1
            diggers = sorted(blobs(shot, is_digger), key=lambda b: -b[2])
            if not diggers:
                time.sleep(0.2)
                continue
            dx, dy = diggers[0][0], diggers[0][1]
            # Gold the digger has not reached: a key (marked under the ground or lying open), a door's
            # bands, the crown. What rides on the digger is left out, and so is thin upright gold: a
            # pointer floating in the air, not a thing to dig to.
            golds = [g for g in blobs(shot, is_gold, least=4)
                     if (abs(g[0] - dx) > 28 or not -90 < g[1] - dy < 45) and not (g[3] <= 9 and g[4] >= 20)]
            bands = [g for g in golds if is_band(g)]
            things = [g for g in golds if not is_band(g)]
            near = lambda g: (g[0] - dx) ** 2 + (g[1] - dy) ** 2
            # First the key: the nearest gold thing but the crown (the one highest up the screen).
            # With none left in sight for a moment, it is carried: to the door; once through the
            # door, on to the crown.
            now = time.time()
            keys = sorted(things, key=lambda g: g[1])[1:] if len(things) > 1 else []
            if phase == "key" and keys:
                target = min(keys, key=near)
                key_seen = now
            elif phase == "key" and now - key_seen < 1.2 and last_target:
                target = (dx + last_target[0], dy + last_target[1])
            elif phase == "key" and not last_target:
                # No key in sight yet: look around, left a while, then right, then down.
                sweep = SWEEP[int((now - level_started) / 1.5) % len(SWEEP)]
                target = (dx + sweep[0] * 100, dy + sweep[1] * 100)
            elif phase != "crown" and bands:
                phase = "door"
                target = min(bands, key=near)
                if near(target) < 60 ** 2:
                    phase = "crown"
            elif things:
                target = min(things, key=lambda g: g[1])
            else:
                time.sleep(0.2)
                continue
            if phase != "key" or keys:
                last_target = (target[0] - dx, target[1] - dy)
            vx, vy = target[0] - dx, target[1] - dy
            if last_place and abs(dx - last_place[0]) + abs(dy - last_place[1]) > 6:
                still_since = now
            last_place = (dx, dy)
            if now - still_since > 1.5 and now > dodge_until:
                # Stuck against a wall: slide along it a moment, one way or the other.
                dodge = (-vy, vx) if int(now) % 2 else (vy, -vx)
                dodge_until = now + 0.8
                still_since = now
            if now < dodge_until:
                vx, vy = dodge
            length = max(1.0, (vx * vx + vy * vy) ** 0.5)
            if not pressed:
                xdo("mousemove", *press)
                xdo("mousedown", 1)
                pressed = True
                if started is None:
                    started = time.time()
            xdo("mousemove", int(press[0] + vx / length * 90), int(press[1] + vy / length * 90))
            time.sleep(0.05)
    print("newcomer: " + ", ".join(f"level {i + 1} {t:.1f} s" for i, t in enumerate(results)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
