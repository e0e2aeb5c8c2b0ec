/*
 * Stores painted pictures in a flat binary file and reads them back: magic, fingerprint, picture
 * count, then each picture's width, height and pixels, and a checksum last. Save and Load must
 * keep the same field order, and numbers are written in the machine's own byte order. The checksum
 * starts from the fingerprint and runs on from picture to picture, so both must go through the
 * pictures in the same order. Load reads straight into the caller's pictures before the checksum
 * is known, so their pixels count only when it returns Loaded.
 */
#include "platform/render/ArtCacheFile.h"

#include <stdio.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/FileIo.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/ArtStore.h"

namespace bb {

namespace {

constexpr char kMagic[8] = {'B', 'B', 'A', 'R', 'T', '0', '0', '1'};

struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    // Hashes the raw bytes of the object, so it suits plain numbers; a struct with padding or a
    // pointer could hash differently from run to run.
    template <typename T> void Add(const T& v) { Add(&v, sizeof v); }
};

} // namespace

uint64_t ArtCacheFile::Fingerprint(const ArtLibrary& art) {
    Fnv f;
    for (const ArtLibrary::Entry& e : art.entries()) {
        f.Add(e.sprite->name.data(), e.sprite->name.size());
        f.Add(e.sprite->size.x);
        f.Add(e.sprite->size.y);
        f.Add(static_cast<int>(e.space));
        // A painter has to give the same pixels for this small image on every run, or the
        // fingerprint changes and the saved file is never used.
        RgbaImage tiny(7, 5);
        e.paint(tiny);
        f.Add(tiny.pixels.data(), tiny.pixels.size() * sizeof(uint32_t));
    }
    return f.h;
}

ArtCacheFile::Read ArtCacheFile::Load(std::vector<std::unique_ptr<Picture>>& pictures,
                                      std::string& why) const {
    // Only the bytes this art needs are read, so the size of a bigger file (of another art) costs
    // nothing; what must not be opened the usual way is a pipe or a device.
    int fd = -1;
    switch (FileIo::OpenRegular(path_, std::numeric_limits<size_t>::max(), fd, why)) {
    case FileIo::Read::Missing:
        return Read::Missing;
    case FileIo::Read::Failed:
        return Read::Refused;
    case FileIo::Read::Ok:
        break;
    }
    std::FILE* in = ::fdopen(fd, "rb");
    if (!in) {
        ::close(fd);
        return Read::Missing;
    }
    // The stream now owns the descriptor and fclose closes both, so every return from here on goes
    // through this helper.
    auto close = [&](Read r) {
        std::fclose(in);
        return r;
    };
    char magic[8];
    uint64_t fingerprint = 0;
    uint32_t count = 0;
    if (std::fread(magic, 1, 8, in) != 8 || std::memcmp(magic, kMagic, 8) != 0 ||
        std::fread(&fingerprint, sizeof fingerprint, 1, in) != 1 ||
        std::fread(&count, sizeof count, 1, in) != 1)
        return close(Read::Damaged);
    // Another art (a new version of the game): not damaged, only not ours.
    if (fingerprint != fingerprint_ || count != pictures.size()) return close(Read::Missing);
    uint64_t sum = fingerprint;
    for (auto& p : pictures) {
        // The size in the file is only compared with the expected one, so it never decides how
        // much memory is allocated.
        int32_t size[2] = {0, 0};
        if (std::fread(size, sizeof size, 1, in) != 1 || size[0] != p->image.width ||
            size[1] != p->image.height)
            return close(Read::Damaged);
        p->image.Allocate();
        PixelBuffer& px = p->image.pixels;
        if (std::fread(px.data(), sizeof(uint32_t), px.size(), in) != px.size()) return close(Read::Damaged);
        sum = ArtChecksum(px.data(), px.size(), sum);
    }
    uint64_t stored = 0;
    // The file must end right after the checksum: even one extra byte makes it Damaged.
    if (std::fread(&stored, sizeof stored, 1, in) != 1 || stored != sum || std::fgetc(in) != EOF)
        return close(Read::Damaged);
    return close(Read::Loaded);
}

// The whole file is built in memory first. One picture of 2 by 3 with its six pixels takes 20
// bytes of header, 8 of size, 24 of pixels and 8 of checksum, 60 in all.
bool ArtCacheFile::Save(const std::vector<const Picture*>& pictures) const {
    std::string bytes;
    auto put = [&bytes](const void* data, size_t n) { bytes.append(static_cast<const char*>(data), n); };
    uint64_t sum = fingerprint_;
    const uint32_t n = static_cast<uint32_t>(pictures.size());
    put(kMagic, 8);
    put(&fingerprint_, sizeof fingerprint_);
    put(&n, sizeof n);
    for (const Picture* p : pictures) {
        const RgbaImage& img = p->image;
        const int32_t size[2] = {img.width, img.height};
        put(size, sizeof size);
        put(img.pixels.data(), img.pixels.size() * sizeof(uint32_t));
        sum = ArtChecksum(img.pixels.data(), img.pixels.size(), sum);
    }
    put(&sum, sizeof sum);
    // Owner-only, through a fresh temporary file: a crash never leaves half a file under the name.
    std::string why;
    return FileIo::Replace(path_, bytes, why);
}

} // namespace bb
