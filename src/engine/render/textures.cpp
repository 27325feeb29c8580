// The software texture manager.
#include "engine/render/textures.h"

#include <algorithm>

#include "base/services.h"
#include "resources/file.h"

// A new texture starts with one reference and the next id.
sTexture* cTexturesSoftware::Add(const sPicture& picture, const String& name, uint32_t a, uint32_t b) {
    auto texture = std::make_unique<sTexture>();
    texture->references = 1;
    texture->name = name;
    texture->id = nextId_++;
    texture->texels = picture.pixels;
    // Pictures with fewer texels than kTextureTexels are padded with zeros up to that count.
    if (texture->texels.size() < kTextureTexels) texture->texels.resize(kTextureTexels, 0);
    texture->width = static_cast<uint16_t>(picture.width);
    texture->height = static_cast<uint16_t>(picture.height);
    texture->user[0] = a;
    texture->user[1] = b;
    textures_.push_back(std::move(texture));
    // textures_ owns the texture. The returned pointer stays valid until the texture is unlinked.
    return textures_.back().get();
}

sTexture* cTexturesSoftware::Load(const String& name, uint32_t a, uint32_t b) {
    // The name comes from a scene's files: it may not reach outside the
    // data folder.
    if (!StaysInDataFolder(name.CStr()))
        FatalError("Texture %s: names in scene files must stay inside the data folder", name.CStr());
    // Textures are identified by this full path. A second Load of the same path only adds a
    // reference and returns the existing texture, so that call's a and b are not stored.
    String path = basePath_.Empty() ? name : String(basePath_.Str() + "/" + name.Str());
    if (sTexture* loaded = FindByName(path)) {
        ++loaded->references;
        return loaded;
    }
    return Add(LoadPictureInfo(path.CStr()), path, a, b);
}

// Ownership moves to the caller. A pointer not in the list, null included, gives nullptr.
std::unique_ptr<sTexture> cTexturesSoftware::Unlink(sTexture* texture) {
    auto it = std::find_if(textures_.begin(), textures_.end(), [&](const auto& t) { return t.get() == texture; });
    if (it == textures_.end()) return nullptr;
    std::unique_ptr<sTexture> owned = std::move(*it);
    textures_.erase(it);
    return owned;
}

std::unique_ptr<sTexture> cTexturesSoftware::UnlinkById(uint32_t id) { return Unlink(FindById(id)); }

sTexture* cTexturesSoftware::FindById(uint32_t id) const {
    for (const auto& t : textures_)
        if (t->id == id) return t.get();
    return nullptr;
}

sTexture* cTexturesSoftware::FindByName(const String& name) const {
    for (const auto& t : textures_)
        if (t->name == name) return t.get();
    return nullptr;
}

void cTexturesSoftware::ReleaseAll() {
    // Pointers are copied first because Release may erase entries from textures_, which would
    // invalidate a loop over it. Each texture loses one reference, so textures holding more
    // references stay.
    std::vector<sTexture*> all;
    for (const auto& t : textures_) all.push_back(t.get());
    for (sTexture* t : all) Release(t);
}

void cTexturesSoftware::Release(sTexture* texture) {
    // A null texture, or one already at zero references, is ignored. When the count reaches zero,
    // the unique_ptr returned by Unlink is discarded and destroys the texture.
    if (!texture || texture->references == 0) return;
    if (--texture->references == 0) Unlink(texture);  // the unique_ptr frees it
}

void cTexturesSoftware::ReleaseByName(const String& name) { Release(FindByName(name)); }
