/*
 * Maps voice handles to pooled OpenAL sources and clips to cached buffers. SetClip attaches a
 * buffer at once if the clip has samples; otherwise it marks the voice as waiting, Play only notes
 * the request, and a later Update uploads and starts it. BufferFor is the single way to a buffer,
 * keyed by clip address and checked through a weak pointer. Suspend and Resume share the held flag
 * with Play, Stop and Update, so a sound started while suspended begins on Resume. Buffers are
 * deleted only once no source uses them, which the clip pointer kept in each voice ensures.
 */
#include "OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/Log.h"

namespace {
// Clip returns a reference, so a handle that matches no voice needs an empty pointer that outlives
// the call.
const std::shared_ptr<AudioClip> kNoClip;
bool g_open = false;

ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }

std::vector<int16_t> ToPcm16(std::span<const float> samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        float s = samples[i];
        // clamp would let NaN through, and rounding it has no defined result.
        if (!(s == s)) s = 0;  // NaN
        s = std::clamp(s, -1.0f, 1.0f);
        // Full scale maps to ±32767, so -32768 is not used; 0.5 becomes 16384.
        pcm[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
    }
    return pcm;
}
}  // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open() {
    if (g_open) return nullptr;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // Clears any error left over from start-up, since OpenAL keeps an error until it is read.
    alGetError();
    g_open = true;
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(device, context));
}

OpenAlAudioDevice::OpenAlAudioDevice(void* device, void* context) : _device(device), _context(context) {}

// The order matters: a buffer cannot be deleted while a source uses it, the AL calls need the
// context still current, and a device closes only after its contexts are destroyed.
OpenAlAudioDevice::~OpenAlAudioDevice() {
    for (ALuint s : _allSources) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
    if (!_allSources.empty()) alDeleteSources(static_cast<ALsizei>(_allSources.size()), _allSources.data());
    for (auto& [key, cached] : _buffers) alDeleteBuffers(1, &cached.buffer);
    // Another context may have been made current elsewhere; only this one is detached.
    if (alcGetCurrentContext() == AsContext(_context)) alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(_context));
    alcCloseDevice(AsDevice(_device));
    g_open = false;
}

// Reuses a pooled source if there is one and generates another only when the pool is empty. When
// that fails it returns an empty handle.
VoiceId OpenAlAudioDevice::CreateVoice() {
    ALuint source = 0;
    if (!_freeSources.empty()) {
        source = _freeSources.back();
        _freeSources.pop_back();
    } else {
        // Drops older errors so that the check below sees only the result of alGenSources.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            // Dropping one effect is better than failing the game; say so once per shortage.
            if (!_outOfSourcesReported)
                Log::Warning("The sound device has no free voice; effects are dropped until one frees.");
            _outOfSourcesReported = true;
            return {};
        }
        _allSources.push_back(source);
        // The pool can never hold more than _allSources, so reserving here means that DestroyVoice
        // returns a source without allocating.
        _freeSources.reserve(_allSources.capacity());
        // Plain 2D playback: at the listener, no distance attenuation.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    }
    // A success by either path ends the shortage, so the next one is reported again.
    _outOfSourcesReported = false;
    // A pooled source still has the settings of its last voice; these match the defaults in Voice.
    alSourcef(source, AL_GAIN, 1);
    alSourcef(source, AL_PITCH, 1);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    VoiceId id = _voices.Create();
    _voices.Find(id)->source = source;
    return id;
}

void OpenAlAudioDevice::DestroyVoice(VoiceId voice) {
    Voice* v = _voices.Find(voice);
    // A second destroy through the same handle stops here; otherwise the source would enter the
    // pool twice and be given to two voices.
    if (!v) return;
    ALuint source = v->source;
    alSourceStop(source);
    // The clip may expire with this voice, and its buffer can be deleted only when no source holds
    // it.
    alSourcei(source, AL_BUFFER, 0);
    _freeSources.push_back(source);
    _voices.Destroy(voice);
}

bool OpenAlAudioDevice::IsAlive(VoiceId voice) const { return _voices.Find(voice) != nullptr; }
int OpenAlAudioDevice::LiveVoiceCount() const { return _voices.LiveCount(); }

void OpenAlAudioDevice::SetClip(VoiceId voice, std::shared_ptr<AudioClip> clip) {
    Voice* v = _voices.Find(voice);
    if (!v) return;
    // A source's buffer can only change while it is stopped.
    alSourceStop(v->source);
    v->held = false;
    v->playWhenMade = false;
    v->waiting = clip && !clip->HasSamples();
    // Only ever raised here; Update lowers it, so frames with nothing waiting skip the walk over
    // the voices.
    _anyWaiting = _anyWaiting || v->waiting;
    // A null or waiting clip gives 0, which detaches the old buffer. The voice still holds its old
    // clip during this call, so the cleanup inside BufferFor cannot take a buffer that is still
    // attached.
    ALuint buffer = clip && !v->waiting ? BufferFor(clip) : 0;
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(buffer));
    v->clip = std::move(clip);
}

void OpenAlAudioDevice::Update(double) {
    // The counter rises before the test, so the first Update does nothing and the second is the
    // earliest that uploads.
    if (++_updates < 2 || !_anyWaiting) return;
    _anyWaiting = false;
    _voices.ForEachLive([this](Voice& v) {
        if (!v.waiting) return;
        v.waiting = false;
        // Voices that share a clip share the work: the first one uploads it and the others find it
        // in the cache.
        const ALuint buffer = BufferFor(v.clip);
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        if (!v.playWhenMade) return;
        v.playWhenMade = false;
        if (buffer == 0) return;  // the upload failed; stay silent
        if (_suspended) {
            // Marked as held rather than played, so Resume starts it.
            v.held = true;
            return;
        }
        alSourcePlay(v.source);
    });
}

void OpenAlAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = _voices.Find(voice)) {
        // The clamped value is stored, so Volume reports what the source was given.
        v->volume = ClampVolume(volume);
        alSourcef(v->source, AL_GAIN, v->volume);
    }
}

void OpenAlAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = _voices.Find(voice)) {
        v->pitch = ClampPitch(pitch);
        alSourcef(v->source, AL_PITCH, v->pitch);
    }
}

void OpenAlAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = _voices.Find(voice)) {
        v->loop = loop;
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlAudioDevice::Play(VoiceId voice) {
    Voice* v = _voices.Find(voice);
    if (!v || !v->clip || v->clip->SampleCount() == 0) return;
    if (v->waiting) {
        // Update reads this after the upload. Calling Play again meanwhile changes nothing.
        v->playWhenMade = true;
        return;
    }
    ALint buffer = 0;
    alGetSourcei(v->source, AL_BUFFER, &buffer);
    if (buffer == 0) return;  // the upload failed; stay silent
    if (_suspended) {
        // Suspend may have paused this source midway; without the rewind Resume would continue
        // there instead of starting over.
        alSourceRewind(v->source);
        v->held = true;
        return;
    }
    alSourcePlay(v->source);  // restarts a playing source from the beginning
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    if (Voice* v = _voices.Find(voice)) {
        alSourceStop(v->source);
        alSourceRewind(v->source);
        // Clearing both flags keeps Resume and Update from starting a stopped voice. A waiting
        // clip is still uploaded, just not played.
        v->held = false;
        v->playWhenMade = false;
    }
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    if (!v) return false;
    // In both states the source itself is not in AL_PLAYING, though the sound is due to start or
    // go on.
    if (v->held || v->playWhenMade) return true;
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// The reference points into the voice's slot, so copy the pointer if it must outlast a SetClip or
// DestroyVoice.
const std::shared_ptr<AudioClip>& OpenAlAudioDevice::Clip(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v ? v->clip : kNoClip;
}

float OpenAlAudioDevice::Volume(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v ? v->volume : 1.0f;
}

float OpenAlAudioDevice::Pitch(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v ? v->pitch : 1.0f;
}

bool OpenAlAudioDevice::Loop(VoiceId voice) const {
    const Voice* v = _voices.Find(voice);
    return v && v->loop;
}

// The buffer number is ignored: the aim is to fill the cache, so that a later SetClip finds the
// upload done.
void OpenAlAudioDevice::Prepare(const std::shared_ptr<AudioClip>& clip) {
    // A deferred clip is made and uploaded when a voice first takes it, not ahead.
    if (clip && clip->HasSamples()) BufferFor(clip);
}

void OpenAlAudioDevice::Suspend() {
    if (_suspended) return;
    _suspended = true;
    _voices.ForEachLive([](Voice& v) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // Only sources that are playing are marked, so Resume does not start voices that had ended
        // or were never played.
        if (state == AL_PLAYING) {
            alSourcePause(v.source);
            v.held = true;
        }
    });
}

void OpenAlAudioDevice::Resume() {
    if (!_suspended) return;
    _suspended = false;
    _voices.ForEachLive([](Voice& v) {
        if (!v.held) return;
        v.held = false;
        alSourcePlay(v.source);  // a paused source continues where it was
    });
}

// Returns the cached buffer or uploads the clip, and 0 when the clip is empty or OpenAL refuses.
// Failures are not cached, so the next request tries again and may log again. The clip must not be
// null.
unsigned OpenAlAudioDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end()) {
        // The address alone is not proof, since a new clip can be allocated where an old one was;
        // the weak pointer tells them apart.
        if (it->second.clip.lock() == clip) return it->second.buffer;
        // A new clip at the address of one that is gone: its buffer is stale.
        alDeleteBuffers(1, &it->second.buffer);
        _buffers.erase(it);
    } else {
        // Cleanup runs only on a miss, so repeated use of cached clips costs one lookup.
        DropExpiredBuffers();
    }
    if (clip->SampleCount() == 0) return 0;

    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Could not make a sound buffer for '" + clip->Name() + "'; it plays silently.");
        return 0;
    }
    // 16-bit is the one format every OpenAL has; it also halves the device's copy.
    std::vector<int16_t> pcm = ToPcm16(clip->Samples());
    // alBufferData copies the samples, so pcm may go when this function returns. The size is in
    // bytes: 48000 samples are 96000.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Could not upload the sound '" + clip->Name() + "'; it plays silently.");
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    // The entry holds the clip weakly, so the cache does not keep it alive.
    _buffers.emplace(clip.get(), CachedBuffer{clip, buffer});
    return buffer;
}

void OpenAlAudioDevice::DropExpiredBuffers() {
    // A clip that is gone is attached to no voice (voices hold their clip), so its buffer is free.
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            // erase returns the next entry, so the iterator advances by hand only when nothing was
            // removed.
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}
