/*
 * Adds up frame time from Play until duration is reached or Stop is called; stopping leaves
 * elapsed_ as it was.
 */
#include "platform/render/ParticleSystem.h"

namespace bb {

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0.0f;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    elapsed_ += Time().deltaTime;
    if (!loop && elapsed_ >= duration) playing_ = false;
}

} // namespace bb
