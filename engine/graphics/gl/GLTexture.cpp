/*
 * Creates and manages the OpenGL texture objects behind a SheetTexture. Build asks the shared
 * layout code to split an image, a rectangle of it, its frames or an empty size into sheets and
 * pieces, then makes one texture name per sheet, so m_Names[i] belongs to m_Sheets[i] and
 * m_Filters runs parallel to both. ChooseFormat maps a pixel type and format set to the GL
 * formats, and UploadSheet swaps in a decompressed copy when the driver cannot take the type. Once
 * built, BindPiece serves drawing, CopyFromFrameBuffer fills render targets, UpdatePiece writes
 * sub-areas and GetTextureImage reads pixels back.
 */
#include "engine/graphics/gl/GLTexture.h"

#include "engine/graphics/gl/GLRenderer.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/PixelType.h"
#include "engine/graphics/textures/TextureTraits.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"
#include "engine/runtime/PowerOfTwo.h"

namespace zyn::impl {
namespace {

// Which column of internal formats a texture takes.
enum class e_FormatSet : int { Full, DriverCompression, Reduced };

struct GLPixelFormat {
    GLint internalFormat = GL_RGBA8;
    GLenum format = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
    // DXT data uploaded as it is.
    bool compressed = false;
};

// Answers the column for set; for example RGB8 in the Reduced set takes GL_RGB5.
GLint Pick(e_FormatSet set, GLint full, GLint driverCompression, GLint reduced)
{
    switch (set) {
    case e_FormatSet::DriverCompression:
        return driverCompression;
    case e_FormatSet::Reduced:
        return reduced;
    default:
        return full;
    }
}

// Only RGBX8, RGB8, LuminanceAlpha and the default case (RGBA8 and anything else) change with the
// set; the packed 16-bit, Luminance and DXT types keep one format. RGBX8 is read as four-byte
// GL_RGBA source pixels but stored in an RGB internal format, so its fourth byte is dropped. For
// DXT entries format and type are not used, because the blocks go to glCompressedTexImage2D as
// they are.
GLPixelFormat ChooseFormat(e_PixelType type, e_FormatSet set)
{
    switch (type) {
    case e_PixelType::RGBX8:
        return {Pick(set, GL_RGB8, GL_COMPRESSED_RGB_ARB, GL_RGB4), GL_RGBA, GL_UNSIGNED_BYTE, false};
    case e_PixelType::RGBA4:
        return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, false};
    case e_PixelType::RGB8:
        return {Pick(set, GL_RGB8, GL_COMPRESSED_RGB_ARB, GL_RGB5), GL_RGB, GL_UNSIGNED_BYTE, false};
    case e_PixelType::RGB565:
        return {GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false};
    case e_PixelType::LuminanceAlpha:
        return {Pick(set, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE4_ALPHA4, GL_LUMINANCE4_ALPHA4), GL_LUMINANCE_ALPHA,
                GL_UNSIGNED_BYTE, false};
    case e_PixelType::Luminance:
        return {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false};
    case e_PixelType::DXT1:
        return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_RGBA, GL_UNSIGNED_BYTE, true};
    case e_PixelType::DXT3:
        return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_RGBA, GL_UNSIGNED_BYTE, true};
    case e_PixelType::DXT5:
        return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_RGBA, GL_UNSIGNED_BYTE, true};
    default:
        return {Pick(set, GL_RGBA8, GL_COMPRESSED_RGBA_ARB, GL_RGBA4), GL_RGBA, GL_UNSIGNED_BYTE, false};
    }
}

bool IsDxt(e_PixelType type)
{
    return type == e_PixelType::DXT1 || type == e_PixelType::DXT3 || type == e_PixelType::DXT5;
}

// DXT data needs both the S3TC extension and a loaded glCompressedTexImage2D entry point. Other
// types pass when their enum value is at or before Luminance, which in the pixel table are the
// seven uncompressed types; PVRTC and BW1 images therefore go through decompression.
bool DriverTakes(e_PixelType type)
{
    if (IsDxt(type)) {
        return GLRenderer::IsExtensionSupported("GL_EXT_texture_compression_s3tc") && glCompressedTexImage2D;
    }
    return static_cast<int>(type) <= static_cast<int>(e_PixelType::Luminance);
}

// Bytes per texel estimated from the internal format when the driver reports no compressed size;
// formats not listed count as 4. For example GL_RGB5 gives 2, so a 256x256 sheet counts 131072
// bytes.
int TexelSize(GLint internalFormat)
{
    switch (internalFormat) {
    case GL_RGB:
    case GL_RGB8:
        return 3;
    case GL_LUMINANCE8:
    case GL_LUMINANCE4_ALPHA4:
        return 1;
    case GL_LUMINANCE8_ALPHA8:
    case GL_RGB5:
    case GL_RGBA4:
        return 2;
    case GL_RGBA16:
        return 8;
    default:
        return 4;
    }
}

// OpenGL keeps error flags until they are read, so they are drained before an upload or copy to
// let the following glGetError report only that call.
void ClearErrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}

// Unpacking from rows of rowLength pixels, byte by byte.
void SetUnpackRows(GLint rowLength)
{
    // Alignment 1 because rows of three-byte RGB8 pixels with odd widths do not start on four-byte
    // boundaries.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    // A row length of the whole image width lets a sheet be read from inside a wider image; 0
    // restores tightly packed rows of the upload width.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
}

// True only for a rectangle starting at the origin and covering size exactly.
bool IsWholeArea(const RectT<int> & area, const PointT<int> & size)
{
    return area == RectT<int>(0, 0, size.x, size.y);
}

} // namespace

// The size goes to the layout code; no pixels are uploaded.
GLTexture::GLTexture(GLRenderer & renderer, int traits, const PointT<int> & size, e_PixelType type)
    : SheetTexture(traits, size, type), m_pRenderer(&renderer), m_PixelType(type)
{
    Build(nullptr, nullptr, 0, size);
}

// Only rect of image is laid out and uploaded.
GLTexture::GLTexture(GLRenderer & renderer, int traits, Image & image, const RectT<int> & rect)
    : SheetTexture(traits, image, rect), m_pRenderer(&renderer), m_PixelType(image.GetPixelType())
{
    Build(&image, &rect, 0, PointT<int>());
}

// The image is treated as frameCount frames, each becoming a piece.
GLTexture::GLTexture(GLRenderer & renderer, int traits, Image & image, unsigned frameCount)
    : SheetTexture(traits, image, frameCount), m_pRenderer(&renderer), m_PixelType(image.GetPixelType())
{
    Build(&image, nullptr, frameCount, PointT<int>());
}

GLTexture::~GLTexture()
{
    // The renderer is told before the names are deleted, while the texture is still whole.
    m_pRenderer->OnTextureDestroy(*this);
    DeleteTextures();
}

// Exactly one of image or emptySize is used: a null image means an empty texture of emptySize,
// otherwise rect chooses between one rectangle and frameCount frames.
void GLTexture::Build(Image * image, const RectT<int> * rect, unsigned frameCount, const PointT<int> & emptySize)
{
    m_pRenderer->MakeCurrent();
    // The compressed record is used when the pixel type is compressed or the UseCompression trait
    // is set.
    m_Info = m_pRenderer->GetTargetInfo(Image::IsCompressedPixelType(m_PixelType) ||
                                        (GetTraits() & c_TextureUseCompression) != 0);
    // The layout splits the content so no sheet exceeds the maximum size and, unless the record
    // allows any size, every sheet side is a power of two.
    const TextureLayoutCaps caps{m_pRenderer->GetMaxTextureSize(), m_Info.anySize, GetTraits()};
    if (!image) {
        LayoutEmptyTexture(emptySize, caps, m_Sheets, m_Pieces);
        CreateEmpty();
    } else {
        if (rect) {
            LayoutImageRect(*image, *rect, caps, m_Sheets, m_Pieces);
        } else {
            LayoutImageFrames(*image, frameCount, caps, m_Sheets, m_Pieces);
        }
        UploadSheets();
        m_Name = image->GetImageName();
    }
    // -1 matches no GL filter, so the first BindPiece of each sheet always sets its filter.
    m_Filters.assign(m_Names.size(), -1);
    ComputeMemoryInfo();
    // Reached only after creation succeeded; exceptions from CreateEmpty or UploadSheets leave
    // before this, so the renderer never records a failed texture.
    m_pRenderer->OnTextureCreate(*this);
}

// Uses only the first sheet and the Full formats whatever the traits; passing null data makes
// OpenGL allocate storage with undefined contents.
void GLTexture::CreateEmpty()
{
    const TextureSheet & sheet = m_Sheets.front();
    const GLPixelFormat format = ChooseFormat(m_PixelType, e_FormatSet::Full);
    ClearErrors();
    GLuint name = 0;
    glGenTextures(1, &name);
    // The name is stored before glTexImage2D so that DeleteTextures frees it when the upload
    // fails.
    m_Names.push_back(name);
    glBindTexture(m_Info.target, name);
    glTexParameteri(m_Info.target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(m_Info.target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(m_Info.target, 0, format.internalFormat, sheet.area.GetWidth(), sheet.area.GetHeight(), 0,
                 format.format, format.type, nullptr);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        DeleteTextures();
        ExceptionStream() << "Failed to create uninitialized OpenGL texture, error: " << error << ". "
                          << "Texture size: " << sheet.area.GetWidth() << ", " << sheet.area.GetHeight() << "."
                          << zyn::ExceptionStreamEnd;
    }
}

void GLTexture::UploadSheets()
{
    try {
        // Names are appended in sheet order, keeping m_Names[i] with m_Sheets[i].
        for (const TextureSheet & sheet : m_Sheets) {
            m_Names.push_back(UploadSheet(sheet));
        }
    } catch (...) {
        // Frees the names already made before passing the exception on, so no texture objects are
        // left without an owner.
        DeleteTextures();
        throw;
    }
    // OpenGL reads textures back itself: the sheets keep no images.
    for (TextureSheet & sheet : m_Sheets) {
        sheet.image.Reset();
    }
}

GLuint GLTexture::UploadSheet(const TextureSheet & sheet)
{
    ClearErrors();
    RefCounterPtr<Image> image = sheet.image;
    // The decompressed copy is RGBA8, or Luminance for BW1, and stays cached on the source image
    // for later sheets.
    if (!DriverTakes(image->GetPixelType())) {
        RefCounterPtr<Image> decompressed;
        image->GetDecompressedImage(decompressed);
        WriteFrameworkRecord(e_LogRecord::Info,
                             "Compressed textures are not supported by the hardware. Decompression route is used: " +
                                 image->GetImageName() + ".");
        image = decompressed;
    }
    const RectT<int> & area = sheet.area;
    // The checks apply to the sheet area, not the image; for example a 300x256 sheet fails when
    // the record does not allow any size.
    if (!m_Info.anySize && (!IsPowerOfTwo(area.GetWidth()) || !IsPowerOfTwo(area.GetHeight()))) {
        ExceptionStream() << "Failed to create OpenGL texture, it is not power of two (" << area.GetWidth() << "x"
                          << area.GetHeight() << ")." << zyn::ExceptionStreamEnd;
    }
    const int maxSize = m_pRenderer->GetMaxTextureSize();
    if (area.GetWidth() > maxSize || area.GetHeight() > maxSize) {
        ExceptionStream() << "Failed to create OpenGL texture, image size is too big (" << area.GetWidth() << "x"
                          << area.GetHeight() << ")." << zyn::ExceptionStreamEnd;
    }
    const bool useCompression = (GetTraits() & c_TextureUseCompression) != 0;
    // Without the trait the Full formats are used; with it, a record whose compression is 1 asks
    // the driver to compress, any other record takes reduced-depth formats, so RGBA8 then becomes
    // GL_RGBA4.
    const e_FormatSet set = !useCompression            ? e_FormatSet::Full
                            : m_Info.compression == 1 ? e_FormatSet::DriverCompression
                                                      : e_FormatSet::Reduced;
    const GLPixelFormat format = ChooseFormat(image->GetPixelType(), set);
    // DXT blocks cannot be cut along a sheet area, so compressed data is uploaded only when the
    // sheet covers the whole image.
    if (format.compressed && !IsWholeArea(area, image->GetSize())) {
        ExceptionStream() << "Cannot load sub-rect of compressed texture: " << image->GetImagePath()
                          << ". Reason: a block-compressed picture (" << PixelTypeToString(image->GetPixelType())
                          << ") is used only whole, but a part of " << area.GetWidth() << "x" << area.GetHeight()
                          << " of its " << image->GetWidth() << "x" << image->GetHeight()
                          << " pixels is needed; the graphics device takes textures of up to " << maxSize
                          << " pixels a side." << zyn::ExceptionStreamEnd;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(m_Info.target, name);
    glTexParameteri(m_Info.target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(m_Info.target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The linear filters set here are replaced on the first BindPiece, since m_Filters starts at
    // -1.
    glTexParameteri(m_Info.target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(m_Info.target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (format.compressed) {
        // Compressed uploads take the image's full size and whole buffer, which the check above
        // makes equal to the sheet.
        glCompressedTexImage2D(m_Info.target, 0, static_cast<GLenum>(format.internalFormat), image->GetWidth(),
                               image->GetHeight(), 0, static_cast<GLsizei>(image->GetPixelsBufferSize()),
                               image->GetPixels());
    } else {
        // With the row length set to the image width, the pointer to the area's top-left pixel
        // starts the first row and each further row skips the rest of the image row.
        SetUnpackRows(image->GetWidth());
        glTexImage2D(m_Info.target, 0, format.internalFormat, area.GetWidth(), area.GetHeight(), 0, format.format,
                     format.type, image->GetPixels(area.GetTopLeft()));
        // Reset so later uploads in the same context read tightly packed rows.
        SetUnpackRows(0);
    }
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        // Only this name is freed here; names of earlier sheets are freed by the catch in
        // UploadSheets.
        glDeleteTextures(1, &name);
        ExceptionStream() << "Failed to create OpenGL texture: " << image->GetImagePath() << ". Error: " << error
                          << "." << zyn::ExceptionStreamEnd;
    }
    return name;
}

// Asks the driver about level 0 of each sheet and sums bytes: the reported compressed size when
// there is one, else the TexelSize estimate, so a 512x256 GL_RGBA8 sheet adds 524288. texelSize
// and compressed are overwritten on each pass and describe the last sheet; imagePixelSize is 0 for
// compressed types.
void GLTexture::ComputeMemoryInfo()
{
    m_MemoryInfo = TextureMemoryInfo();
    m_MemoryInfo.imagePixelSize = Image::IsCompressedPixelType(m_PixelType) ? 0 : Image::GetPixelSize(m_PixelType);
    for (GLuint name : m_Names) {
        glBindTexture(m_Info.target, name);
        GLint compressed = 0;
        GLint internalFormat = 0;
        GLint width = 0;
        GLint height = 0;
        GLint bytes = 0;
        glGetTexLevelParameteriv(m_Info.target, 0, GL_TEXTURE_COMPRESSED_ARB, &compressed);
        glGetTexLevelParameteriv(m_Info.target, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
        glGetTexLevelParameteriv(m_Info.target, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(m_Info.target, 0, GL_TEXTURE_HEIGHT, &height);
        int texelSize = 0;
        // texelSize stays 0 when the driver reports a compressed size.
        if (compressed) {
            glGetTexLevelParameteriv(m_Info.target, 0, GL_TEXTURE_COMPRESSED_IMAGE_SIZE_ARB, &bytes);
        }
        if (bytes == 0) {
            texelSize = TexelSize(internalFormat);
            bytes = texelSize * width * height;
        }
        m_MemoryInfo.memoryBytes += bytes;
        m_MemoryInfo.texelSize = texelSize;
        m_MemoryInfo.compressed = compressed != 0;
        m_MemoryInfo.textureSizes.push_back(PointT<int>(width, height));
    }
}

void GLTexture::DeleteTextures()
{
    // The names are cleared even when the context cannot be made current; the GL deletion is then
    // skipped, and no name is deleted twice.
    if (!m_Names.empty() && m_pRenderer->MakeCurrent()) {
        glDeleteTextures(static_cast<GLsizei>(m_Names.size()), m_Names.data());
    }
    m_Names.clear();
}

PointT<int> GLTexture::GetPieceTextureSize(unsigned piece) const
{
    // The size of the whole sheet holding the piece, not of the piece; an out-of-range piece gives
    // a zero size.
    return piece < m_Pieces.size() ? m_Sheets[m_Pieces[piece].sheet].area.GetSize() : PointT<int>();
}

bool GLTexture::GetPixelType(e_PixelType & type) const
{
    type = m_PixelType;
    return true;
}

PointT<int> GLTexture::BindPiece(unsigned piece, e_Interpolation interpolation)
{
    // An out-of-range piece falls back to sheet 0.
    const unsigned sheet = piece < m_Pieces.size() ? m_Pieces[piece].sheet : 0;
    glEnable(m_Info.target);
    glBindTexture(m_Info.target, m_Names[sheet]);
    const int filter = interpolation == e_Interpolation::Linear ? GL_LINEAR : GL_NEAREST;
    // The cache avoids setting parameters again when consecutive draws use the same filter.
    if (m_Filters[sheet] != filter) {
        glTexParameteri(m_Info.target, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(m_Info.target, GL_TEXTURE_MAG_FILTER, filter);
        m_Filters[sheet] = filter;
    }
    return m_Sheets[sheet].area.GetSize();
}

// Copies into piece 0's area from the read buffer's origin, which in OpenGL window coordinates is
// the lower-left corner, taking the piece's width and height.
bool GLTexture::CopyFromFrameBuffer()
{
    if (!m_pRenderer->MakeCurrent()) {
        return false;
    }
    const TexturePiece & piece = m_Pieces.front();
    ClearErrors();
    glBindTexture(m_Info.target, m_Names[piece.sheet]);
    glCopyTexSubImage2D(m_Info.target, 0, piece.area.left, piece.area.top, 0, 0, piece.area.GetWidth(),
                        piece.area.GetHeight());
    // A failure is reported only by the result; nothing is thrown.
    return glGetError() == GL_NO_ERROR;
}

bool GLTexture::UpdatePiece(unsigned piece, const Image & source, const PointT<int> & position)
{
    // position is relative to the piece and must keep the whole source inside it.
    if (piece >= m_Pieces.size() || source.GetPixelType() != m_PixelType || position.x < 0 || position.y < 0) {
        return false;
    }
    const RectT<int> & area = m_Pieces[piece].area;
    if (position.x + source.GetWidth() > area.GetWidth() || position.y + source.GetHeight() > area.GetHeight() ||
        !m_pRenderer->MakeCurrent()) {
        return false;
    }
    const GLPixelFormat format = ChooseFormat(m_PixelType, e_FormatSet::Full);
    // Compressed types cannot be written as sub-rectangles, and an empty source has no pixels to
    // send.
    if (format.compressed || !source.GetPixels()) {
        return false;
    }
    ClearErrors();
    glBindTexture(m_Info.target, m_Names[m_Pieces[piece].sheet]);
    SetUnpackRows(source.GetWidth());
    // Offsets turn piece coordinates into sheet coordinates: for a piece starting at x 64,
    // position x 10 writes at x 74.
    glTexSubImage2D(m_Info.target, 0, area.left + position.x, area.top + position.y, source.GetWidth(),
                    source.GetHeight(), format.format, format.type, source.GetPixels());
    SetUnpackRows(0);
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) {
        return true;
    }
    // The exception only puts the failure into the log; callers see the answer.
    try {
        ExceptionStream() << "Failed to update OpenGL texture, error: " << error << "." << zyn::ExceptionStreamEnd;
    } catch (const Exception &) {
    }
    return false;
}

// Reads back the whole sheet holding the piece, then cuts the wanted part; an empty area means the
// whole piece.
bool GLTexture::GetTextureImage(unsigned piece, RefCounterPtr<Image> & out, const RectT<int> & area)
{
    if (piece >= m_Pieces.size() || Image::IsCompressedPixelType(m_PixelType) || !m_pRenderer->MakeCurrent()) {
        return false;
    }
    const RectT<int> & pieceArea = m_Pieces[piece].area;
    RectT<int> wanted = pieceArea;
    if (area != RectT<int>()) {
        // area is moved into sheet coordinates and clipped to the piece: with a piece from (64,0)
        // to (128,64), area (10,10)-(100,20) becomes (74,10)-(164,20) and is clipped to
        // (74,10)-(128,20).
        area.Offset(pieceArea.GetTopLeft()).Intersect(pieceArea, wanted);
    }
    const TextureSheet & sheet = m_Sheets[m_Pieces[piece].sheet];
    // The buffer is sized for the whole sheet because glGetTexImage always writes all of level 0.
    RefCounterPtr<Image> image = new Image(sheet.area.GetWidth(), sheet.area.GetHeight(), m_PixelType);
    const GLPixelFormat format = ChooseFormat(m_PixelType, e_FormatSet::Full);
    ClearErrors();
    glBindTexture(m_Info.target, m_Names[m_Pieces[piece].sheet]);
    // Pack settings of 1 and 0 match the tightly packed rows of the new image.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glGetTexImage(m_Info.target, 0, format.format, format.type, image->GetPixels());
    if (glGetError() != GL_NO_ERROR) {
        return false;
    }
    image->SetImageName(m_Name);
    // When the wanted rectangle is the whole sheet the read-back image is handed out without a
    // copy.
    if (IsWholeArea(wanted, sheet.area.GetSize())) {
        out = image;
    } else {
        CreateSubImage(*image, wanted, out);
    }
    return true;
}

} // namespace zyn::impl
