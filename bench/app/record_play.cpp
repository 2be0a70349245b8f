// Records the play the replay benchmarks run: the greedy player through LEVELS levels of a served session.
//   brixel_record_play OUT [LEVELS]   (the checked-in recording: bench/app/recorded_play.txt, 10 levels)
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/app/GreedyPlayer.h"
#include "bench/app/RecordedPlay.h"
#include "bench/app/ServedSession.h"

// Plays `enterGame` and then `levels` levels, writing each line the player reports together with
// its answer. The exit status is 2 for a wrong argument count, 1 for an exception and 0 once the
// recording is flushed.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: brixel_record_play OUT [LEVELS]\n";
        return 2;
    }
    const int levels = argc == 3 ? std::atoi(argv[2]) : 10;
    try {
        benchsupport::ServedSession served;
        // Tested before the output file is opened, because opening it truncates it: a session
        // without cash-out leaves an earlier recording as it was.
        if (!served.cashOutOn()) throw std::runtime_error("cash-out did not come on");
        std::ofstream out(argv[1]);
        out << "# " << levels << " levels of the greedy player on a served session (seed 7, clock at 2026-03-14 09:00), answering\n"
               "# the reward dialogs with their videos; `network` runs in lock step (benchsupport::settleNetwork).\n"
               "# Replayed by brixel_bench_app (PlayFrame, SavedBytesPerCommittedFrame). Re-record after a change of play\n"
               "# or scenes: build/release/bench/app/brixel_record_play bench/app/recorded_play.txt\n";
        benchsupport::GreedyPlayer player(served.session(), [&out](const std::string& line, const nlohmann::json& answer) {
            benchsupport::writeRecordedLine(out, line, answer);
        });
        player.enterGame();
        for (int level = 0; level < levels; ++level) player.playLevel();
        // The stream does not throw by itself, so a failed open or write shows up only here, after
        // the whole play. Flushing first brings out errors still held back by buffering.
        if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "brixel_record_play: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
