/*
 * Registers the key ranges through a constant's initializer, without an explicit call.
 */
#include "game/core/stored_keys.h"

namespace tc::stored_keys {

namespace {

const bool kRangesRegistered = RegisterStoredRanges(kRanges);

}  // namespace

}  // namespace tc::stored_keys
