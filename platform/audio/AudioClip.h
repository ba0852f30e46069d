#pragma once
// A sound: a name, mono float PCM samples and their sample rate. Clips are immutable once
// made and shared between every source that plays them.
//
// A deferred clip is made from its length alone and makes its samples on their first use
// (Samples()), so a program that only times its sounds (the silent device) never pays for
// them. Main thread only: the samples are made without a lock.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioClip {
public:
    using SampleSource = std::function<std::vector<float>()>;

    // Samples are nominally in [-1, 1]. A sample rate that is not positive is refused with
    // an error line and gives null.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int sampleRate);
    // sampleCount samples at sampleRate, made by source on first use. A source that makes
    // another count is cut or padded with silence to sampleCount (with an error line), so
    // the length the clip was timed by never changes. A negative count or a sample rate
    // that is not positive gives null, with an error line.
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int sampleCount, int sampleRate,
                                                     SampleSource source);

    const std::string& Name() const { return _name; }
    std::span<const float> Samples() const;
    int SampleCount() const { return _sampleCount; }
    int SampleRate() const { return _sampleRate; }
    // Nominal length in seconds at pitch 1.
    float Length() const { return _length; }
    // False for a deferred clip whose samples are not made yet.
    bool HasSamples() const { return !_source; }

    AudioClip(std::string name, std::vector<float> samples, int sampleRate);  // use Create
    AudioClip(std::string name, int sampleCount, int sampleRate, SampleSource source);  // use CreateDeferred

private:
    std::string _name;
    mutable std::vector<float> _samples;
    mutable SampleSource _source;  // set until the samples of a deferred clip are made
    int _sampleCount;
    int _sampleRate;
    float _length;
};
