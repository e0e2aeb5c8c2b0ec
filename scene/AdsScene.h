// The ads part of "Game": the ad adapter, AdsTotalManager, the analytics start-up, and, for an ad
// service that draws nothing itself, the banner strip and the full-screen ad on a canvas above
// everything else.
#pragma once

namespace bb {

class Engine;

void BuildAds(Engine& e);

} // namespace bb
