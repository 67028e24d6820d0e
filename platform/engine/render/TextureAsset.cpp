/*
 * Holds a texture's pixels, either given at construction or generated by the first Data() call,
 * and converts handles to and from names in JSON. One once_flag covers pixels and mip levels
 * together, and made_ tells other threads when both are there.
 */
#include "platform/engine/render/TextureAsset.h"

#include <atomic>
#include <cassert>

#include "platform/engine/render/TextureLibrary.h"
#include "platform/engine/render/texture/MipChain.h"

namespace engine {
namespace {

std::atomic<uint64_t> gNextTextureId{1};

}  // namespace

TextureAsset::TextureAsset(std::string name, TextureData data, TextureSampling sampling)
    : name_(std::move(name)),
      data_(std::move(data)),
      sampling_(sampling),
      id_(gNextTextureId.fetch_add(1)) {
    Check(data_);
    if (sampling_.mipmaps) mips_ = MipChain(data_);
    // Uses up the flag, so that Data() never calls make_, which is empty for this kind of asset.
    std::call_once(once_, [] {});
    made_ = true;
}

TextureAsset::TextureAsset(std::string name, std::function<TextureData()> make,
                           TextureSampling sampling)
    : name_(std::move(name)),
      make_(std::move(make)),
      sampling_(sampling),
      id_(gNextTextureId.fetch_add(1)) {}

const TextureData& TextureAsset::Data() const {
    std::call_once(once_, [this] {
        data_ = make_();
        // Frees whatever the generator captured; it is not needed again.
        make_ = nullptr;
        Check(data_);
        if (sampling_.mipmaps) mips_ = MipChain(data_);
        // Stored last, with release order: a thread that sees Made() return true also sees the
        // finished pixels and mips.
        made_.store(true, std::memory_order_release);
    });
    return data_;
}

const std::vector<TextureData>& TextureAsset::Mips() const {
    // The mips are made in the same step as the pixels, so this call must come first.
    Data();
    return mips_;
}

void TextureAsset::Check([[maybe_unused]] const TextureData& data) {
    // The cast makes the product a size_t rather than an int; a 3 × 2 image needs 24 bytes.
    assert(!data.Empty() && data.rgba.size() == static_cast<size_t>(data.width) * data.height * 4 &&
           "TextureAsset: the pixels must be width × height RGBA8 (was the generator refused?)");
}

void FieldCodec<TextureHandle>::Read(const Json& j, TextureHandle& v, LoadContext&) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v.reset();
        return;
    }
    if (!j.is_string()) throw FieldError(Expected());
    TextureHandle found = TextureLibrary::Find(j.get<std::string>());
    // Throwing before the assignment leaves v as it was when the name is unknown.
    if (!found) throw FieldError(Expected());
    v = std::move(found);
}

Json FieldCodec<TextureHandle>::Write(const TextureHandle& v) {
    if (!v) return nullptr;
    return v->Name();
}

}  // namespace engine
