// The art painted for one screen scale, kept in a file of the data folder, so the next start at that
// size reads it instead of painting it again.
//
// The file holds a fingerprint of the art (names, sizes and a tiny painting of every entry, so a
// changed painter does not read stale pictures), every picture's size and pixels, and a checksum of
// it all. A file that is short, of another art, or whose checksum fails is not used. A name that is
// not a regular file (a named pipe, a device, a folder) is not read, and not written over either.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/ArtStore.h"
#include "platform/render/Picture.h"

namespace bb {

class ArtLibrary;

class ArtCacheFile {
public:
    /// `path`: the file for one scale; `fingerprint`: ArtCacheFile::Fingerprint of the library.
    ArtCacheFile(std::string path, uint64_t fingerprint)
        : path_(std::move(path)), fingerprint_(fingerprint) {}

    static uint64_t Fingerprint(const ArtLibrary& art);

    using Read = ArtStore::Read;
    /// Fills `pictures` (already made at their expected sizes, their pixels made here where they are
    /// not yet) from the file. Refused, with the reason in `why`, when the name is not a file the
    /// cache can read; it is to be left alone.
    Read Load(std::vector<std::unique_ptr<Picture>>& pictures, std::string& why) const;
    /// Writes the pictures (owner-only, through a temporary file, so a crash leaves no half file);
    /// false when the folder cannot be written.
    bool Save(const std::vector<const Picture*>& pictures) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    uint64_t fingerprint_;
};

} // namespace bb
