#include "BoxContact.h"

#include "EdgeAxis.h"
#include "Vector3d.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
using V = Vector3d;

constexpr double kSlopAbsolute = 1e-6;
constexpr double kSlopRelative = 2.4e-7;  // about two float epsilons
// sin of the angle below which two edge directions count as parallel (squared here).
constexpr double kParallelSq = 1e-12;
// An edge axis is used for contacts only when it penetrates clearly less than the best
// face axis; otherwise face contacts (which give whole patches) win ties.
constexpr double kEdgeRelative = 0.95;
constexpr double kEdgeAbsoluteSlops = 10.0;

struct Frame {
    V c;
    V u[3];
    double e[3];
};

Frame Load(const OrientedBox& b) {
    Frame f;
    f.c = V{b.center};
    for (int i = 0; i < 3; ++i) {
        f.u[i] = V{b.axes[i]};
        f.e[i] = b.halfExtents[i];
    }
    return f;
}

double Slop(const Frame& a, const Frame& b) {
    double m = 0;
    for (int i = 0; i < 3; ++i) {
        m = std::max({m, std::fabs(a.c[i]), std::fabs(b.c[i]), a.e[i], b.e[i]});
    }
    return kSlopAbsolute + kSlopRelative * m;
}

struct SatResult {
    double slop = 0;
    double faceSep = -std::numeric_limits<double>::infinity();
    int face = -1;  // 0..2: a face axis of A; 3..5: of B
    double edgeSep = -std::numeric_limits<double>::infinity();
    int edgeA = -1, edgeB = -1;
    double maxSep = -std::numeric_limits<double>::infinity();
};

// The separating-axis test. Returns false when one axis separates by more than the slop;
// Check stops there. Track also records the least penetrating face axis and edge axis;
// Measure goes through every axis and records the largest gap (edge axes normalised).
enum class Sat { Check, Track, Measure };

template <Sat Mode>
bool Separation(const Frame& A, const Frame& B, SatResult& out) {
    constexpr bool Track = Mode == Sat::Track;
    constexpr bool Measure = Mode == Sat::Measure;
    const double slop = Slop(A, B);
    out.slop = slop;
    bool touching = true;
    const V d = B.c - A.c;
    double R[3][3], AR[3][3], t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = V::Dot(d, A.u[i]);
        for (int j = 0; j < 3; ++j) {
            R[i][j] = V::Dot(A.u[i], B.u[j]);
            AR[i][j] = std::fabs(R[i][j]);
        }
    }

    for (int i = 0; i < 3; ++i) {
        double rb = B.e[0] * AR[i][0] + B.e[1] * AR[i][1] + B.e[2] * AR[i][2];
        double sep = std::fabs(t[i]) - A.e[i] - rb;
        if (Measure) out.maxSep = std::max(out.maxSep, sep);
        if (sep > slop) {
            if (!Measure) return false;
            touching = false;
        }
        if (Track && sep > out.faceSep) {
            out.faceSep = sep;
            out.face = i;
        }
    }
    for (int j = 0; j < 3; ++j) {
        double ra = A.e[0] * AR[0][j] + A.e[1] * AR[1][j] + A.e[2] * AR[2][j];
        double sep = std::fabs(V::Dot(d, B.u[j])) - ra - B.e[j];
        if (Measure) out.maxSep = std::max(out.maxSep, sep);
        if (sep > slop) {
            if (!Measure) return false;
            touching = false;
        }
        if (Track && sep > out.faceSep) {
            out.faceSep = sep;
            out.face = 3 + j;
        }
    }

    // The edge axes, their gaps times |L|.
    const double slopSq = slop * slop;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EdgeAxis axis;
            if (!EdgeAxisGap(R, t, A.e, B.e, i, j, kParallelSq, axis)) continue;
            const double num = axis.num, lenSq = axis.lenSq;
            // Only a gap wider than the largest so far can raise it.
            if (Measure && num > 0 && num * num > out.maxSep * std::fabs(out.maxSep) * lenSq)
                out.maxSep = num / std::sqrt(lenSq);
            if (num > 0 && num * num > slopSq * lenSq) {
                if (!Measure) return false;
                touching = false;
            }
            if (Track) {
                double sep = num / std::sqrt(lenSq);
                if (sep > out.edgeSep) {
                    out.edgeSep = sep;
                    out.edgeA = i;
                    out.edgeB = j;
                }
            }
        }
    }
    return touching;
}

// Collects contact points, merging near duplicates and keeping the deepest first.
class PointSet {
public:
    explicit PointSet(double mergeDistance) : _mergeSq(mergeDistance * mergeDistance) {}

    void Add(V p, double depth) {
        for (int i = 0; i < _count; ++i) {
            V q = _points[i] - p;
            if (V::Dot(q, q) <= _mergeSq) {
                if (depth > _depths[i]) {
                    _points[i] = p;
                    _depths[i] = depth;
                }
                return;
            }
        }
        if (_count == kMaxContactPoints) {
            // Full: replace the shallowest if this one is deeper.
            int s = 0;
            for (int i = 1; i < _count; ++i)
                if (_depths[i] < _depths[s]) s = i;
            if (depth <= _depths[s]) return;
            _points[s] = p;
            _depths[s] = depth;
            return;
        }
        _points[_count] = p;
        _depths[_count] = depth;
        ++_count;
    }

    int Count() const { return _count; }

    void WriteTo(ContactPoints& out) const {
        // Deepest first; equal depths keep their order of discovery. An insertion sort:
        // at most 8 points, and std::stable_sort may allocate.
        int order[kMaxContactPoints];
        for (int i = 0; i < _count; ++i) {
            int j = i;
            while (j > 0 && _depths[order[j - 1]] < _depths[i]) {
                order[j] = order[j - 1];
                --j;
            }
            order[j] = i;
        }
        out.count = _count;
        for (int i = 0; i < _count; ++i) out.points[i] = _points[order[i]].ToFloat();
    }

private:
    V _points[kMaxContactPoints];
    double _depths[kMaxContactPoints] = {};
    int _count = 0;
    double _mergeSq;
};

// A point in the reference face's frame: x, y along its two edges, h along its normal.
struct Local {
    double c[3];
};

constexpr int kClipCapacity = 16;

// Keeps the part of a convex polygon where sign * p[axis] <= limit.
int Clip(const Local* in, int n, int axis, double sign, double limit, Local* out) {
    int m = 0;
    for (int i = 0; i < n && m < kClipCapacity; ++i) {
        const Local& p = in[i];
        const Local& q = in[i + 1 < n ? i + 1 : 0];  // not %: a division per edge
        const double fp = sign * p.c[axis] - limit;
        const double fq = sign * q.c[axis] - limit;
        if (fp <= 0) out[m++] = p;
        if (((fp < 0 && fq > 0) || (fp > 0 && fq < 0)) && m < kClipCapacity) {
            const double s = fp / (fp - fq);
            Local r;
            for (int k = 0; k < 3; ++k) r.c[k] = p.c[k] + (q.c[k] - p.c[k]) * s;
            out[m++] = r;
        }
    }
    return m;
}

struct Reference {
    const Frame* ref;
    const Frame* inc;
    int k;  // the reference face's axis in ref
    V n;    // its outward normal, pointing towards inc
};

V ToWorld(const Reference& r, double x, double y, double h) {
    const int k1 = (r.k + 1) % 3, k2 = (r.k + 2) % 3;
    return r.ref->c + r.ref->u[k1] * x + r.ref->u[k2] * y + r.n * h;
}

// Clips the incident face against the reference face and adds the points inside.
void FaceContacts(const Reference& r, double slop, PointSet& points) {
    const Frame& ref = *r.ref;
    const Frame& inc = *r.inc;
    const int k1 = (r.k + 1) % 3, k2 = (r.k + 2) % 3;

    // The incident face: the face of inc whose normal is most opposed to n.
    int j = 0;
    double best = -1;
    for (int a = 0; a < 3; ++a) {
        double v = std::fabs(V::Dot(r.n, inc.u[a]));
        if (v > best) {
            best = v;
            j = a;
        }
    }
    const double side = V::Dot(r.n, inc.u[j]) > 0 ? -1.0 : 1.0;
    const V fc = inc.c + inc.u[j] * (side * inc.e[j]);
    const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    const V a1 = inc.u[j1] * inc.e[j1];
    const V a2 = inc.u[j2] * inc.e[j2];
    const V corners[4] = {fc + a1 + a2, fc - a1 + a2, fc - a1 - a2, fc + a1 - a2};

    Local bufA[kClipCapacity], bufB[kClipCapacity];
    for (int i = 0; i < 4; ++i) {
        const V rel = corners[i] - ref.c;
        bufA[i] = {{V::Dot(rel, ref.u[k1]), V::Dot(rel, ref.u[k2]), V::Dot(rel, r.n)}};
    }
    const double lim1 = ref.e[k1] + slop, lim2 = ref.e[k2] + slop;
    int n = 4;
    n = Clip(bufA, n, 0, 1.0, lim1, bufB);
    n = Clip(bufB, n, 0, -1.0, lim1, bufA);
    n = Clip(bufA, n, 1, 1.0, lim2, bufB);
    n = Clip(bufB, n, 1, -1.0, lim2, bufA);

    const double top = ref.e[r.k];
    for (int i = 0; i < n; ++i) {
        const Local& p = bufA[i];
        const double depth = top - p.c[2];
        if (depth < -slop) continue;
        const double x = std::clamp(p.c[0], -ref.e[k1], ref.e[k1]);
        const double y = std::clamp(p.c[1], -ref.e[k2], ref.e[k2]);
        points.Add(ToWorld(r, x, y, (p.c[2] + top) * 0.5), depth);
    }
}

// Last resort for a touching pair whose features gave no point: the incident corner
// deepest below the reference face, pulled into the face.
void CornerContact(const Reference& r, PointSet& points) {
    const Frame& ref = *r.ref;
    const Frame& inc = *r.inc;
    const int k1 = (r.k + 1) % 3, k2 = (r.k + 2) % 3;
    const double top = ref.e[r.k];
    double bestDepth = -std::numeric_limits<double>::infinity();
    V bestLocal;
    for (int i = 0; i < 8; ++i) {
        V p = inc.c;
        for (int a = 0; a < 3; ++a) p = p + inc.u[a] * (((i >> a) & 1) ? inc.e[a] : -inc.e[a]);
        const V rel = p - ref.c;
        const double h = V::Dot(rel, r.n);
        if (top - h > bestDepth) {
            bestDepth = top - h;
            bestLocal = {V::Dot(rel, ref.u[k1]), V::Dot(rel, ref.u[k2]), h};
        }
    }
    const double x = std::clamp(bestLocal.x, -ref.e[k1], ref.e[k1]);
    const double y = std::clamp(bestLocal.y, -ref.e[k2], ref.e[k2]);
    const double h = std::clamp((bestLocal.z + top) * 0.5, -top, top);
    points.Add(ToWorld(r, x, y, h), bestDepth);
}

// The midpoint of the closest points of A's edge along axis i and B's edge along axis j
// that face each other across the edge axis.
void EdgeContact(const Frame& A, const Frame& B, int i, int j, double depth, PointSet& points) {
    V L = V::Cross(A.u[i], B.u[j]);
    if (V::Dot(L, B.c - A.c) < 0) L = -L;
    V pa = A.c, pb = B.c;
    for (int k = 0; k < 3; ++k) {
        if (k != i) pa = pa + A.u[k] * (V::Dot(A.u[k], L) >= 0 ? A.e[k] : -A.e[k]);
        if (k != j) pb = pb - B.u[k] * (V::Dot(B.u[k], L) >= 0 ? B.e[k] : -B.e[k]);
    }
    const V da = A.u[i], db = B.u[j];
    const double ha = A.e[i], hb = B.e[j];
    // Minimise |pa + s da - (pb + t db)| with |s| <= ha, |t| <= hb.
    const V w = pa - pb;
    const double b = V::Dot(da, db), c = V::Dot(da, w), f = V::Dot(db, w);
    const double denom = 1.0 - b * b;
    double s = denom > 1e-12 ? std::clamp((b * f - c) / denom, -ha, ha) : 0.0;
    double t = std::clamp(b * s + f, -hb, hb);
    s = std::clamp(b * t - c, -ha, ha);
    const V qa = pa + da * s, qb = pb + db * t;
    points.Add((qa + qb) * 0.5, depth);
}

Reference MakeReference(const Frame& A, const Frame& B, int face) {
    if (face < 3) {
        const V n = V::Dot(B.c - A.c, A.u[face]) >= 0 ? A.u[face] : -A.u[face];
        return {&A, &B, face, n};
    }
    const int k = face - 3;
    const V n = V::Dot(A.c - B.c, B.u[k]) >= 0 ? B.u[k] : -B.u[k];
    return {&B, &A, k, n};
}
}  // namespace

double TouchSlop(const OrientedBox& a, const OrientedBox& b) { return Slop(Load(a), Load(b)); }

bool BoxesTouch(const OrientedBox& a, const OrientedBox& b, double& gap) {
    SatResult r;
    const bool touching = Separation<Sat::Measure>(Load(a), Load(b), r);
    gap = r.maxSep;
    return touching;
}

bool BoxesTouch(const OrientedBox& a, const OrientedBox& b) {
    SatResult r;
    return Separation<Sat::Check>(Load(a), Load(b), r);
}

bool BoxContact(const OrientedBox& a, const OrientedBox& b, ContactPoints& out) {
    out.count = 0;
    const Frame A = Load(a), B = Load(b);
    SatResult sat;
    if (!Separation<Sat::Track>(A, B, sat)) return false;

    const double slop = sat.slop;
    PointSet points(4.0 * slop);
    const bool edgeWins =
        sat.edgeA >= 0 && sat.edgeSep > kEdgeRelative * sat.faceSep + kEdgeAbsoluteSlops * slop;
    const Reference ref = MakeReference(A, B, sat.face);
    if (edgeWins) {
        EdgeContact(A, B, sat.edgeA, sat.edgeB, -sat.edgeSep, points);
    } else {
        FaceContacts(ref, slop, points);
        if (points.Count() == 0 && sat.edgeA >= 0)
            EdgeContact(A, B, sat.edgeA, sat.edgeB, -sat.edgeSep, points);
    }
    if (points.Count() == 0) CornerContact(ref, points);
    points.WriteTo(out);
    return true;
}
