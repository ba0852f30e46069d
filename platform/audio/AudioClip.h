#pragma once
// A sound: a name, mono float PCM samples and their sample rate. Clips are immutable once
// made and shared between every source that plays them.
#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioClip {
public:
    // Samples are nominally in [-1, 1]. A sample rate that is not positive is refused with
    // an error line and gives null.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int sampleRate);

    const std::string& Name() const { return _name; }
    std::span<const float> Samples() const { return _samples; }
    int SampleCount() const { return static_cast<int>(_samples.size()); }
    int SampleRate() const { return _sampleRate; }
    // Nominal length in seconds at pitch 1.
    float Length() const { return _length; }

    AudioClip(std::string name, std::vector<float> samples, int sampleRate);  // use Create

private:
    std::string _name;
    std::vector<float> _samples;
    int _sampleRate;
    float _length;
};
