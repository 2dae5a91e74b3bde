// Placeholder for a layer that has no sources yet.
namespace tc::detail {
[[maybe_unused]] static int emptyLayer = 0;
}
