#pragma once

namespace engine::io {

// Faults injected into the file layer, for tests that check what a crash or a full disk leaves
// on disk. Every atomic write of File passes two points in order: Write (its bytes are about to
// go into the temporary) and Rename (the finished temporary is about to replace the file).
// Points are counted from Arm, and at the chosen one the fault strikes:
//   Fail   - that step fails as on a full disk: the write reports an error, the file is as it was;
//   Kill   - the process dies there (SIGKILL), for a test that forks a writer and waits for it;
//   Freeze - the process "dies" there but runs on: that step and every later change on disk
//            (writes, deletes, renames through this layer) are skipped while reporting
//            success, so a test can reopen in the same process what a crash would have left.
// Disarm ends a freeze. Without Arm nothing changes. Safe to call from any thread.
class FileFaults {
public:
    enum class Point { Write, Rename };
    enum class Fault { Fail, Kill, Freeze };

    // The fault strikes at the nth (1 = the next) passing of point; counts restart at zero.
    static void Arm(Point point, int nth, Fault fault);
    static void Disarm();
    // How often point was passed since the last Arm or Disarm (counted also when unarmed).
    static int Passed(Point point);
    // True once a Freeze has struck, until Disarm.
    static bool Frozen();

    // Used by the file layer: what to do at point now.
    enum class Step { Proceed, Fail, Skip };
    static Step Pass(Point point);
};

}  // namespace engine::io
