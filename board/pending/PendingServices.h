// The board's temporary daily-task call.
#pragma once

namespace board {

class PendingServices {
public:
    // Filled in by Dailytask.Instances.PlayAnim(true).
    static void PlayDailyTaskAnim();
};

}  // namespace board
