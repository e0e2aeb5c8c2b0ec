// The page's painted art kept in the browser's IndexedDB for the next visit (artstore.js, and the
// read index.html starts while the game downloads): one entry per drawing-buffer size, which
// decides the art's pixels, named by the build, so a new build paints afresh and its first write
// deletes the old build's entries. The pixels are checked against a checksum kept beside them.
//
// Everything that goes wrong falls back to painting: no IndexedDB (a private window), an entry of
// other sizes or a checksum that does not match (one line in the log, and the painting is kept
// over it), a write the browser refuses (a full quota: a line in the console, nothing kept).
#pragma once

#include "platform/render/ArtStore.h"

namespace bb {

class PageArtStore : public ArtStore {
public:
    bool Arrived(const Viewport& screen) override;
    Read Load(const Viewport& screen, std::vector<std::unique_ptr<Picture>>& pictures,
              std::string& why) override;
    void Save(const Viewport& screen, const std::vector<const Picture*>& pictures) override;
    std::string Name(const Viewport& screen) const override;
};

} // namespace bb
