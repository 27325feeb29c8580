/*
 * Loads any picture through LoadPicture and returns its colour pixels only when they have the
 * exact size asked for; anything else is fatal.
 */
#include "resources/sized_picture.h"

#include "base/services.h"
#include "resources/picture.h"

std::vector<uint32_t> LoadSizedPicture(const char* name, int width, int height) {
    sPicture picture = LoadPicture(name);
    // A PCX name gives bits == 8 with empty pixels, so it is refused here even at the right size.
    if (picture.bits != 32 || picture.width != width || picture.height != height)
        FatalError("%s: expected a %d x %d colour picture, got %d x %d", name, width, height, picture.width,
                   picture.height);
    return std::move(picture.pixels);
}
