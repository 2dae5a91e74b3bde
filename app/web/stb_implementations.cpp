// The stb functions the app calls. The desktop links Debian's libstb, which has them compiled; on
// the web they are compiled here from the same Debian headers.
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>
