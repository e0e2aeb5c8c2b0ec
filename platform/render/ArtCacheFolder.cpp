/*
 * Turns a screen's two scales into a file path and leaves reading and writing to a short-lived
 * ArtCacheFile, given the same fingerprint both ways.
 */
#include "platform/render/ArtCacheFolder.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/FileIo.h"
#include "platform/render/ArtCacheFile.h"

namespace bb {

std::string ArtCacheFolder::Name(const Viewport& screen) const {
    char name[64];
    // Rounded to whole numbers: scales 54.5 and 0.75 give art-54500-75000.cache, and scales that
    // round alike share a file.
    std::snprintf(name, sizeof name, "art-%d-%d.cache",
                  static_cast<int>(std::lround(screen.pixelsPerUnit * 1000.0f)),
                  static_cast<int>(std::lround(screen.canvasScale * 100000.0f)));
    return folder_ + "/" + name;
}

ArtCacheFolder::ArtCacheFolder(std::string folder, const ArtLibrary& art)
    : folder_(std::move(folder)), fingerprint_(ArtCacheFile::Fingerprint(art)) {}

ArtStore::Read ArtCacheFolder::Load(const Viewport& screen, std::vector<std::unique_ptr<Picture>>& pictures,
                                    std::string& why) {
    return ArtCacheFile(Name(screen), fingerprint_).Load(pictures, why);
}

void ArtCacheFolder::Save(const Viewport& screen, const std::vector<const Picture*>& pictures) {
    std::string why;
    // Without the folder nothing is written, and the reason in why is dropped.
    if (!FileIo::MakeFolders(folder_, why)) return;
    ArtCacheFile(Name(screen), fingerprint_).Save(pictures);
}

} // namespace bb
