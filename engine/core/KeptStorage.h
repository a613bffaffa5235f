#pragma once
// Whether the engine's pools (routine frames, recycled nodes and tween states) keep freed
// storage for the next allocation. Under AddressSanitizer they hand it back to the heap, so a
// use after free is still caught.

namespace oc {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kKeepFreedStorage = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kKeepFreedStorage = false;
#else
inline constexpr bool kKeepFreedStorage = true;
#endif
#else
inline constexpr bool kKeepFreedStorage = true;
#endif

}  // namespace oc
