// The figures of a headless run, gathered from the event trace as it is written (`--report FILE`):
// per role the matches, wins and losses by ending, the mean match time, the machines decoded by
// the human's seat and by the AI, knock-downs, rescues started and finished, AI self-revives, and
// per kind of actor the seconds watched, the seconds stuck (episodes of 8 s or more in which it
// meant to move but stayed within 0.5 m), the longest episode and the crossings of solids. Events
// of a match that has already ended (a decode, a tip, another ending) are counted apart: there
// should be none. Written as one JSON object; the same figures as a short table on stdout.
//
// Sums, not shares, are stored, so reports of several runs add up (scripts/report-seeds.sh).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace app {

class Report {
  public:
    explicit Report(std::string role);
    // Starts and stops reading the trace (the trace then runs even without a file).
    void Listen();
    void Stop();
    // One trace line.
    void OnLine(std::string_view line);
    // The JSON object of the run.
    std::string ToJson() const;
    // A few lines for the end of the run.
    std::string Table() const;
    // Writes ToJson() to `path` (replacing it); false when it cannot be written.
    bool Write(const std::string& path) const;

  private:
    struct Kind {
        double seconds = 0, stuck = 0, longest = 0;
        int episodes = 0, crossings = 0;
    };
    std::string role_;
    int matches_ = 0;
    double playSeconds_ = 0;
    std::map<std::string, int> won_, lost_;  // by ending
    std::map<std::string, int> decodedBy_;   // "human" / "ai"
    int knockDownsHuman_ = 0, knockDownsAi_ = 0;
    int rescuesStarted_ = 0, rescuesFinished_ = 0, rescuesAborted_ = 0;
    int selfRevives_ = 0;
    std::map<std::string, Kind> kinds_;
    std::map<std::string, int> afterEnd_;  // events of a match already over, by event name
    bool inMatch_ = false, ended_ = false;
    double start_ = 0;
};

}  // namespace app
