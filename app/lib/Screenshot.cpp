#include "Screenshot.h"

#include "platform/render/DrawList.h"
#include "platform/render/SceneDrawList.h"

#ifdef RS_HAVE_HEADLESS_GL
#include "platform/render/gles/EglHeadless.h"
#include "platform/render/gles/HeadlessRenderer.h"
#endif

namespace Screenshot {

#ifdef RS_HAVE_HEADLESS_GL

bool Available() { return true; }

bool Capture(const Scene& scene, ScreenshotPixels& out, std::string& error) {
    DrawList list;
    SceneDrawList().Build(scene, list);
    if (list.screenWidth <= 0 || list.screenHeight <= 0) {
        error = "the screen has no size";
        return false;
    }
    // A context per picture: shots are rare, and nothing GL outlives the call.
    HeadlessRenderer renderer;
    if (!renderer.Render(list, out.rgba)) {
        error = "no headless GL context: " + renderer.FailureReason();
        return false;
    }
    out.width = list.screenWidth;
    out.height = list.screenHeight;
    return true;
}

bool WritePng(const Scene& scene, const std::filesystem::path& file, std::string& error) {
    ScreenshotPixels pixels;
    return Capture(scene, pixels, error) && WritePng(pixels, file, error);
}

bool WritePng(const ScreenshotPixels& pixels, const std::filesystem::path& file, std::string& error) {
    if (!::WritePng(file.string(), pixels.width, pixels.height, pixels.rgba)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

#else

bool Available() { return false; }

bool Capture(const Scene&, ScreenshotPixels&, std::string& error) {
    error = "this build has no headless GL (install libgles-dev and libegl-dev, then rebuild)";
    return false;
}

bool WritePng(const Scene& scene, const std::filesystem::path&, std::string& error) {
    ScreenshotPixels unused;
    return Capture(scene, unused, error);
}

bool WritePng(const ScreenshotPixels&, const std::filesystem::path&, std::string& error) {
    error = "this build has no headless GL";
    return false;
}

#endif

}  // namespace Screenshot
