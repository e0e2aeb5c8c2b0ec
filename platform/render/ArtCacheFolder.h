// The art kept in a folder of the data folder, one ArtCacheFile per screen scale
// (art-<pixels per unit>-<canvas scale>.cache), read at once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/render/ArtStore.h"

namespace bb {

class ArtLibrary;

class ArtCacheFolder : public ArtStore {
public:
    /// `folder` is made when the first file is written. The art's fingerprint is taken here, once.
    ArtCacheFolder(std::string folder, const ArtLibrary& art);

    bool Arrived(const Viewport&) override { return true; }
    Read Load(const Viewport& screen, std::vector<std::unique_ptr<Picture>>& pictures,
              std::string& why) override;
    void Save(const Viewport& screen, const std::vector<const Picture*>& pictures) override;
    std::string Name(const Viewport& screen) const override;

private:
    std::string folder_;
    uint64_t fingerprint_;
};

} // namespace bb
