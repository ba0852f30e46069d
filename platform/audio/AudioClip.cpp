/*
 * Holds a sound's samples either from the start or behind a source function that runs at the first
 * Samples() call. The factory functions turn bad arguments away before constructing anything.
 * Count, rate and length are fixed at construction, so timing code can read them without causing
 * the samples to be made.
 */
#include "AudioClip.h"

#include <utility>

#include "platform/core/Log.h"

namespace {
float LengthOf(int sampleCount, int sampleRate) {
    // The division is done in double and only the result is narrowed: 22050 samples at 44100 give
    // 0.5 s.
    return sampleRate > 0 ? static_cast<float>(static_cast<double>(sampleCount) / sampleRate) : 0.0f;
}
}  // namespace

// The count is read from the _samples member, since the parameter has been moved from; this relies
// on _samples being declared before _sampleCount.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _sampleCount(static_cast<int>(_samples.size())),
      _sampleRate(sampleRate),
      _length(LengthOf(_sampleCount, sampleRate)) {}

AudioClip::AudioClip(std::string name, int sampleCount, int sampleRate, SampleSource source)
    : _name(std::move(name)),
      _source(std::move(source)),
      _sampleCount(sampleCount),
      _sampleRate(sampleRate),
      _length(LengthOf(sampleCount, sampleRate)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int sampleRate) {
    if (sampleRate <= 0) {
        Log::Error("Audio clip '" + name + "' has no valid sample rate.");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int sampleCount, int sampleRate,
                                                     SampleSource source) {
    if (sampleRate <= 0) {
        Log::Error("Audio clip '" + name + "' has no valid sample rate.");
        return nullptr;
    }
    if (sampleCount < 0 || !source) {
        Log::Error("Audio clip '" + name + "' has no valid length or nothing to make its samples.");
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), sampleCount, sampleRate, std::move(source));
}

std::span<const float> AudioClip::Samples() const {
    if (_source) {
        // The source is taken out and cleared before it runs, so it runs once and whatever it
        // captured is released when this block ends. The explicit null is needed because a
        // moved-from std::function has an unspecified state.
        SampleSource source = std::move(_source);
        _source = nullptr;
        _samples = source();
        if (static_cast<int>(_samples.size()) != _sampleCount) {
            Log::Error("Audio clip '" + _name + "' made " + std::to_string(_samples.size()) + " samples, not the " +
                       std::to_string(_sampleCount) + " it was described with; it keeps its described length.");
            // With 1000 samples described, 900 made gain 100 zeros and 1200 made lose the last
            // 200.
            _samples.resize(static_cast<size_t>(_sampleCount), 0.0f);
        }
    }
    return _samples;
}
