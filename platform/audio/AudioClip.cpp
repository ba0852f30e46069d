#include "AudioClip.h"

#include <utility>

#include "platform/core/Log.h"

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _sampleRate(sampleRate),
      _length(sampleRate > 0 ? static_cast<float>(static_cast<double>(_samples.size()) / sampleRate) : 0.0f) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    if (sampleRate <= 0) {
        Log::Error("Audio clip '" + name + "' has no valid sample rate.");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}
