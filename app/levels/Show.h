#pragma once
// rootswing-levels show: a level drawn headless with its colliders, sweeps, sockets and the
// view's edge. argv holds the arguments after "show" (--assets DIR included); returns the
// program's exit code.
int RunShow(int argc, char** argv);
