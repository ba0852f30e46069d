/*
 * Registers a log sink, the scene's activation callback and itself as trace observer on
 * construction, and removes all three on destruction, so the scene and trace must outlive it.
 */
#include "TraceSession.h"

#include "platform/core/Scene.h"

TraceSession::TraceSession(Scene& scene, Trace& trace, bool logToStderr) : _scene(scene), _trace(trace) {
    _sink = Log::AddSink([&trace, logToStderr](const LogLine& line) {
        trace.Log(line.severity, line.text);
        if (logToStderr) Log::StderrSink(line);
    });
    scene.onActiveChanged = [&trace](GameObject& go) { trace.Active(go); };
    TraceHooks::AddObserver(this);
}

TraceSession::~TraceSession() {
    TraceHooks::RemoveObserver(this);
    _scene.onActiveChanged = nullptr;
    Log::RemoveSink(_sink);
}
