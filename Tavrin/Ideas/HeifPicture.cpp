/*
 * Recognises HEIF data by its first twelve bytes and decodes it into a QImage that owns its
 * pixels. Each libheif object goes into a unique_ptr with its own release function as soon as it
 * is obtained, so an early return frees what was made before it.
 */
#include "Tavrin/Ideas/HeifPicture.h"

#include <libheif/heif.h>

#include <array>
#include <memory>

namespace tavrin::HeifPicture {

bool looksLike(const QByteArray& bytes)
{
    // Bytes 4 to 7 hold the box type and 8 to 11 the main brand, so fewer than 12 cannot match.
    if (bytes.size() < 12 || bytes.mid(4, 4) != "ftyp")
        return false;
    static const std::array<const char*, 8> brands{"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1"};
    const QByteArray brand = bytes.mid(8, 4);
    for (const char* known : brands)
        if (brand == known)
            return true;
    return false;
}

QImage decode(const QByteArray& bytes)
{
    // The context reads from the caller's bytes without copying them, so they must stay unchanged
    // until decoding ends.
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(), &heif_context_free);
    if (!context
        || heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()), nullptr)
                .code
            != heif_error_Ok)
        return {};
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(rawHandle,
                                                                                          &heif_image_handle_release);
    heif_image* rawImage = nullptr;
    // The decoder applies the file's rotation and mirroring unless told not to.
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, &heif_image_release);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    if (!pixels || width <= 0 || height <= 0)
        return {};
    // This QImage only borrows libheif's memory, which is released on return, hence the deep copy.
    // The stride is passed because rows may be padded beyond width times 4 bytes.
    return QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
}

} // namespace tavrin::HeifPicture
