// The look of the game at a few moments of play (tests/data/screenshots/moments.txt),
// pictured headless by the simulator, against reference pictures drawn by Mesa's llvmpipe.
// A picture may differ from its reference in at most 0.1% of its pixels by more than a
// small step per channel.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "app/lib/Screenshot.h"
#include "app/lib/SimOptions.h"
#include "app/lib/Simulator.h"

namespace fs = std::filesystem;

namespace {

constexpr int kChannelStep = 24;  // of 255: a visible change, not edge noise
// An arm in mid-swing instead of at rest changes about half a percent of a picture, so a
// looser bound would let a swing that never happened pass. llvmpipe draws the same bytes
// every run; the margin is for edges that move by a pixel.
constexpr double kMaxDifferingShare = 0.001;

const fs::path kMoments = fs::path(RS_SOURCE_DIR) / "tests/data/screenshots";

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

bool Load(const fs::path& file, Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &out.width, &out.height, &channels, 4);
    if (!data) return false;
    out.rgba.assign(data, data + size_t(out.width) * size_t(out.height) * 4);
    stbi_image_free(data);
    return true;
}

// The share of pixels where some channel moved by more than kChannelStep.
double DifferingShare(const Picture& a, const Picture& b) {
    size_t n = a.rgba.size() / 4, differing = 0;
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < 4; ++c)
            if (std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c])) > kChannelStep) {
                ++differing;
                break;
            }
    return n ? double(differing) / double(n) : 1.0;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The references were drawn by the software rasteriser: a GPU driver draws edges its own way.
void UseSoftwareRasteriser() { ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0); }

}  // namespace

TEST(Screenshots, MomentsOfPlayMatchTheirReferences) {
    if (!Screenshot::Available()) GTEST_SKIP() << "built without headless GL";
    UseSoftwareRasteriser();
    std::ifstream list(kMoments / "moments.txt");
    ASSERT_TRUE(list) << "no list of moments";
    const fs::path actualDir = fs::path(RS_BINARY_DIR) / "screenshots";
    fs::create_directories(actualDir);
    int moments = 0;
    for (std::string line; std::getline(list, line);) {
        std::vector<std::string> words = Words(line);
        if (words.empty() || words[0][0] == '#') continue;
        ASSERT_GE(words.size(), 2u) << line;
        const std::string name = words[0], frame = words[1];
        SCOPED_TRACE(name);
        ++moments;
        const fs::path actual = actualDir / (name + ".png");
        std::vector<std::string> args(words.begin() + 2, words.end());
        args.insert(args.end(), {"--frames", std::to_string(std::stoi(frame) + 1), "--shot", actual.string(),
                                 "--shot-frame", frame});
        SimArguments parsed = ParseSimArguments(args);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        if (parsed.options.script && parsed.options.script->is_relative())
            parsed.options.script = kMoments / *parsed.options.script;
        std::ostringstream out, err;
        ASSERT_EQ(Simulator::Run(parsed.options, out, err), Simulator::kExitOk) << err.str();

        Picture got, want;
        ASSERT_TRUE(Load(actual, got));
        ASSERT_TRUE(Load(kMoments / (name + ".png"), want))
            << "no reference picture: run scripts/make-screenshots.sh --references";
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        double share = DifferingShare(got, want);
        EXPECT_LE(share, kMaxDifferingShare)
            << 100 * share << "% of the pixels differ; this run's picture: " << actual.string()
            << " (after a deliberate change of the look: scripts/make-screenshots.sh --references)";
    }
    EXPECT_GE(moments, 3);
}
