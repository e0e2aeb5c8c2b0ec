/*
 * Fetches the particle system on every enable, then polls it each frame until it stops.
 */
#include "shell/PtclOff.h"

#include "platform/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace bb {

void PtclOff::OnEnable() {
    particle = GetComponent<ParticleSystem>();
}

void PtclOff::Update() {
    if (particle && particle->isStopped()) gameObject().SetActive(false);
}

} // namespace bb
