#include "LayoutGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Levels {
namespace {
constexpr std::array<const char*, 5> kColours = {"Yellow", "Blue", "Green", "Pink", "Red"};
constexpr float kSegment = 2;        // the turner block's segment
constexpr float kStemHeight = 1.2f;  // the body block's stem: the base joint above its centre
constexpr float kTipEnd = 1.65f;     // where a seated tip pipe ends, from its joint
constexpr float kPi = 3.14159265358979f;

struct Point {
    float x = 0, y = 0;
};

// Coordinates as a designer writes them: to a tenth, without float noise.
Json Tenths(float v) {
    double t = std::round(static_cast<double>(v) * 10) / 10;
    return t == std::floor(t) ? Json(static_cast<int>(t)) : Json(t);
}

int Wrap(int degrees) {
    int d = ((degrees + 180) % 360 + 360) % 360 - 180;
    return d;
}

Point Along(Point from, int degrees, float length) {
    float r = static_cast<float>(degrees) * kPi / 180;
    return {from.x + length * std::cos(r), from.y + length * std::sin(r)};
}

// A tap on turner i: its segment to the mirror across the vertical, every later one turned
// by the same angle about its joint.
// The turn of a tap on a segment at `degrees`, signed so that it passes over the top.
int SwingTurn(int degrees) {
    int a = degrees < -90 ? degrees + 360 : degrees;  // in [-90, 270)
    return 180 - 2 * a;
}

void ApplyTap(std::vector<int>& segments, size_t i) {
    int turn = SwingTurn(segments[i]);
    segments[i] = Wrap(180 - segments[i]);
    for (size_t j = i + 1; j < segments.size(); ++j) segments[j] = Wrap(segments[j] + turn);
}

// A swing that moves and does not turn a full circle.
bool Swings(int degrees) { return degrees != 90 && degrees != -90; }

float SegmentDistance(Point a, Point b, Point c, Point d) {
    auto pointToSegment = [](Point p, Point s, Point e) {
        float vx = e.x - s.x, vy = e.y - s.y;
        float len2 = vx * vx + vy * vy;
        float t = len2 > 0 ? std::clamp(((p.x - s.x) * vx + (p.y - s.y) * vy) / len2, 0.0f, 1.0f) : 0;
        float dx = s.x + t * vx - p.x, dy = s.y + t * vy - p.y;
        return std::sqrt(dx * dx + dy * dy);
    };
    // Segments that cross are at distance 0.
    auto cross = [](Point o, Point p, Point q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
    float d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0;
    return std::min({pointToSegment(a, c, d), pointToSegment(b, c, d), pointToSegment(c, a, b), pointToSegment(d, a, b)});
}

// The pipes of an arm in one pose, each from 0.35 past its joint to 0.35 short of the next.
struct Pose {
    std::vector<std::pair<Point, Point>> pipes;
    std::vector<Point> joints;
    Point tipEnd;
};

Pose ArmPose(const ArmLayout& arm, const std::vector<int>& segments) {
    Pose p;
    Point joint{arm.bodyX, arm.bodyY + kStemHeight};
    for (int s : segments) {
        p.joints.push_back(joint);
        p.pipes.push_back({Along(joint, s, 0.35f), Along(joint, s, kTipEnd)});
        p.tipEnd = Along(joint, s, kTipEnd);
        joint = Along(joint, s, kSegment);
    }
    return p;
}

std::vector<int> SocketSegments(const ArmLayout& arm) {
    std::vector<int> s = arm.segments;
    for (const std::string& name : arm.socketTaps)
        ApplyTap(s, static_cast<size_t>(std::find(arm.names.begin(), arm.names.end(), name) - arm.names.begin()));
    return s;
}

bool NearBody(Point a, Point b, const ArmLayout& body, float margin);

// The pipes that a tap on turner i moves, at every tenth of its swing, keep clear of every
// body and of the other roots' sockets (which stay until their root leaves play).
bool SwingClear(const ArmLayout& arm, const std::vector<int>& segments, size_t i, const std::vector<ArmLayout>& bodies,
                const std::vector<Point>& otherSockets) {
    const int turn = SwingTurn(segments[i]);
    const Pose resting = ArmPose(arm, segments);
    for (int k = 1; k <= 10; ++k) {
        std::vector<int> now = segments;
        for (size_t j = i; j < now.size(); ++j) now[j] = segments[j] + turn * k / 10;
        Pose p = ArmPose(arm, now);
        for (size_t j = i; j < p.pipes.size(); ++j) {
            // The arm's own pieces that stay: the pipes before the tapped joint.
            for (size_t e = 0; e < i; ++e)
                if (SegmentDistance(resting.pipes[e].first, resting.pipes[e].second, p.pipes[j].first, p.pipes[j].second) < 0.5f)
                    return false;
            for (const ArmLayout& b : bodies)
                if (NearBody(p.pipes[j].first, p.pipes[j].second, b, 0.05f)) return false;
            for (Point s : otherSockets)
                if (SegmentDistance(s, s, p.pipes[j].first, p.pipes[j].second) < 0.7f) return false;
        }
    }
    return true;
}

bool NearBody(Point a, Point b, const ArmLayout& body, float margin) {
    // The body block is 1.2 x 1; a pipe is 0.3 thick.
    for (int k = 0; k <= 8; ++k) {
        float t = static_cast<float>(k) / 8;
        float x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
        if (std::fabs(x - body.bodyX) < 0.6f + 0.15f + margin && std::fabs(y - body.bodyY) < 0.5f + 0.15f + margin) return true;
    }
    return false;
}
}  // namespace

bool ValidLayoutOptions(const LayoutOptions& o, std::string& error) {
    if (o.roots < 1 || o.roots > static_cast<int>(kColours.size())) error = "--roots takes 1 to 5 (one colour each)";
    else if (o.turners < o.roots || o.turners > 4 * o.roots) error = "--turners takes one to four per root";
    else if (o.socketTaps < 1) error = "each socket needs at least one tap";
    else return true;
    return false;
}

Layout RandomLayout(const LayoutOptions& o, Pcg32& rng) {
    Layout layout;
    layout.cameraSize = o.cameraSize;
    std::vector<int> colours{0, 1, 2, 3, 4};
    for (size_t i = colours.size() - 1; i > 0; --i)
        std::swap(colours[i], colours[static_cast<size_t>(rng.Range(0, static_cast<int>(i) + 1))]);
    const float halfW = o.cameraSize * 9 / 16 - 1.5f, halfH = o.cameraSize - 2.5f;
    for (int r = 0; r < o.roots; ++r) {
        ArmLayout arm;
        arm.colour = kColours[static_cast<size_t>(colours[static_cast<size_t>(r)])];
        // On a 0.3 grid, so the files read as written by hand.
        arm.bodyX = 0.3f * static_cast<float>(rng.Range(-static_cast<int>(halfW / 0.3f), static_cast<int>(halfW / 0.3f) + 1));
        arm.bodyY = 0.3f * static_cast<float>(rng.Range(-static_cast<int>(halfH / 0.3f), static_cast<int>(halfH / 0.3f) + 1));
        int count = o.turners / o.roots + (r < o.turners % o.roots ? 1 : 0);
        for (int t = 0; t < count; ++t) {
            // A bend sharper than 120 degrees lays a pipe against the one before it.
            int d = 0;
            do d = 30 * rng.Range(-6, 6);
            while (!Swings(d) || (t > 0 && std::abs(Wrap(d - arm.segments.back())) > 120));
            arm.segments.push_back(d);
            arm.names.push_back(std::string(1, arm.colour[0]) + std::to_string(t + 1));
        }
        // The socket's taps: each one a turner that swings, never the one just tapped (a
        // second tap undoes the first).
        std::vector<int> now = arm.segments;
        int last = -1;
        for (int k = 0; k < o.socketTaps; ++k) {
            std::vector<int> choices;
            for (int t = 0; t < count; ++t)
                if (t != last && Swings(now[static_cast<size_t>(t)])) choices.push_back(t);
            if (choices.empty()) break;
            last = choices[static_cast<size_t>(rng.Range(0, static_cast<int>(choices.size())))];
            ApplyTap(now, static_cast<size_t>(last));
            arm.socketTaps.push_back(arm.names[static_cast<size_t>(last)]);
        }
        layout.arms.push_back(std::move(arm));
    }
    return layout;
}

bool PlausibleLayout(const Layout& layout) {
    const float halfW = layout.cameraSize * 9 / 16 - 0.4f, halfH = layout.cameraSize - 0.4f;
    auto inView = [&](Point p) { return std::fabs(p.x) <= halfW && std::fabs(p.y) <= halfH; };
    std::vector<Pose> start, seated;
    for (const ArmLayout& arm : layout.arms) {
        if (arm.socketTaps.empty()) return false;
        start.push_back(ArmPose(arm, arm.segments));
        seated.push_back(ArmPose(arm, SocketSegments(arm)));
        if (!inView({arm.bodyX - 0.6f, arm.bodyY - 0.5f}) || !inView({arm.bodyX + 0.6f, arm.bodyY + 0.5f})) return false;
        // The poses one tap away, besides the start and the seat, stay in the view too.
        std::vector<Pose> poses = {start.back(), seated.back()};
        for (size_t i = 0; i < arm.segments.size(); ++i) {
            std::vector<int> once = arm.segments;
            ApplyTap(once, i);
            poses.push_back(ArmPose(arm, once));
        }
        for (const Pose& pose : poses) {
            const Pose* p = &pose;
            for (Point j : p->joints)
                if (!inView(j)) return false;
            if (!inView(p->tipEnd)) return false;
            // The arm's own pipes apart from each other and from its body, but the stem's joint.
            for (size_t i = 0; i < p->pipes.size(); ++i) {
                if (i > 0 && NearBody(p->pipes[i].first, p->pipes[i].second, arm, 0.1f)) return false;
                for (size_t j = i + 2; j < p->pipes.size(); ++j)
                    if (SegmentDistance(p->pipes[i].first, p->pipes[i].second, p->pipes[j].first, p->pipes[j].second) < 0.5f)
                        return false;
            }
        }
        // A socket where the tip already rests would be seated at the start; one on the arm's
        // own joints or pipes would be struck by them.
        Point a = start.back().tipEnd, b = seated.back().tipEnd;
        if (std::hypot(a.x - b.x, a.y - b.y) < 1) return false;
        for (const Pose* p : {&start.back(), &seated.back()}) {
            for (Point j : p->joints)
                if (std::hypot(j.x - b.x, j.y - b.y) < 1) return false;
            for (size_t i = 0; i + 1 < p->pipes.size(); ++i)
                if (SegmentDistance(b, b, p->pipes[i].first, p->pipes[i].second) < 0.8f) return false;
        }
        if (start.back().pipes.size() > 1 &&
            SegmentDistance(b, b, start.back().pipes.back().first, start.back().pipes.back().second) < 0.8f)
            return false;
    }
    // Each root's own taps to its socket swing clear of the bodies and the other sockets.
    for (size_t r = 0; r < layout.arms.size(); ++r) {
        const ArmLayout& arm = layout.arms[r];
        std::vector<Point> otherSockets;
        for (size_t q = 0; q < layout.arms.size(); ++q)
            if (q != r) otherSockets.push_back(seated[q].tipEnd);
        std::vector<int> now = arm.segments;
        for (const std::string& name : arm.socketTaps) {
            size_t i = static_cast<size_t>(std::find(arm.names.begin(), arm.names.end(), name) - arm.names.begin());
            if (!SwingClear(arm, now, i, layout.arms, otherSockets)) return false;
            ApplyTap(now, i);
        }
    }
    for (size_t r = 0; r < layout.arms.size(); ++r)
        for (size_t q = 0; q < layout.arms.size(); ++q) {
            if (r == q) continue;
            const ArmLayout& other = layout.arms[q];
            if (std::fabs(layout.arms[r].bodyX - other.bodyX) < 2 && std::fabs(layout.arms[r].bodyY - other.bodyY) < 2)
                return false;
            Point socket = seated[r].tipEnd;
            if (std::hypot(socket.x - seated[q].tipEnd.x, socket.y - seated[q].tipEnd.y) < 1.2f) return false;
            if (std::fabs(socket.x - other.bodyX) < 1.2f && std::fabs(socket.y - other.bodyY) < 1.1f) return false;
            for (auto [a, b] : start[r].pipes) {
                if (NearBody(a, b, other, 0.2f)) return false;
                for (auto [c, d] : start[q].pipes)
                    if (q > r && SegmentDistance(a, b, c, d) < 0.7f) return false;
            }
            for (auto [c, d] : start[q].pipes)
                if (SegmentDistance(socket, socket, c, d) < 0.8f) return false;
        }
    return true;
}

Json LayoutLevel(const Layout& layout, const std::string& name) {
    Json level = {{"name", name},
                  {"components",
                   Json::array({{{"type", "LevelController"}},
                                {{"type", "InputManager"}, {"fields", {{"lifeCount", 3}, {"cameraSize", Tenths(layout.cameraSize)}}}}})},
                  {"children", Json::array()}};
    // Each colour root's block carries its own palette, apart from every other colour's.
    for (size_t r = 0; r < layout.arms.size(); ++r) {
        const ArmLayout& arm = layout.arms[r];
        const std::string blocks = "Blocks/" + arm.colour + "/";
        Json turners = Json::array();
        for (size_t t = 0; t < arm.segments.size(); ++t) {
            Json turner = {{"template", blocks + "Turner"}, {"name", arm.names[t]}};
            if (t == 0) turner["position"] = {Tenths(arm.bodyX), Tenths(arm.bodyY + kStemHeight), 0};
            turner["segment"] = {arm.segments[t]};
            turners.push_back(turner);
        }
        Json root = {{"template", blocks + "Root"},
                     {"children",
                      Json::array({{{"template", blocks + "Body"}, {"position", {Tenths(arm.bodyX), Tenths(arm.bodyY), 0}}},
                                   {{"name", "Arm"}, {"components", Json::array({{{"type", "Arm"}}})}, {"children", turners}},
                                   {{"template", blocks + "Socket"},
                                    {"after", {{"arm", arm.colour + "/Arm"}, {"taps", arm.socketTaps}}}}})}};
        level["children"].push_back(root);
    }
    return level;
}
}  // namespace Levels
