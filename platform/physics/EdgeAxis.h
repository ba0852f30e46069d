#pragma once
// One edge-pair axis of the separating-axis test of boxes A and B: L = A.u[i] x B.u[j],
// written in A's frame, where L has components (i1: -R[i2][j], i2: R[i1][j]) and R[k][m]
// = A.u[k] . B.u[m]. Its projections on B's axes are taken from R rather than from the
// cofactor identities, which hold only for exactly orthonormal frames and would be
// amplified by 1/|L| for nearly parallel edges.
#include <cmath>

struct EdgeAxis {
    double num;    // the gap along L times |L|: |t . L| - rA - rB, unnormalised
    double lenSq;  // |L|^2
};

// False, and nothing else worked out, when the edges are parallel to within lenSq <
// parallelSq (the axis carries no direction; the face axes separate such edges). t is B's
// centre minus A's in A's frame, ea and eb the half extents.
inline bool EdgeAxisGap(const double (*R)[3], const double* t, const double* ea, const double* eb, int i, int j,
                        double parallelSq, EdgeAxis& out) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    const double l1 = -R[i2][j], l2 = R[i1][j];
    out.lenSq = l1 * l1 + l2 * l2;
    if (out.lenSq < parallelSq) return false;
    const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
    const double dist = std::fabs(t[i1] * l1 + t[i2] * l2);
    const double ra = ea[i1] * std::fabs(l1) + ea[i2] * std::fabs(l2);
    const double rb = eb[j1] * std::fabs(l1 * R[i1][j1] + l2 * R[i2][j1]) + eb[j2] * std::fabs(l1 * R[i1][j2] + l2 * R[i2][j2]);
    out.num = dist - ra - rb;
    return true;
}
