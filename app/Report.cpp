/*
 * Turns trace events into running totals and prints them as JSON or a short table. Between
 * Listen() and Stop() the trace passes its lines to OnLine(), which parses one, updates the match
 * state and adds to the counters. ToJson() and Table() only read those counters, so they can be
 * called at any point, even with no match finished.
 */
#include "app/Report.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Trace.h"

namespace app {

namespace {

// A missing key reads as "", which OnLine() then uses as an ordinary map key, so an ending without
// a reason is still counted.
std::string Str(const eng::Json& j, const char* key) {
    const eng::Json* v = j.Find(key);
    return v ? v->AsString() : std::string();
}

double Num(const eng::Json& j, const char* key) {
    const eng::Json* v = j.Find(key);
    return v ? v->AsDouble() : 0.0;
}

eng::Json Counts(const std::map<std::string, int>& m) {
    eng::Json o = eng::Json::MakeObject();
    for (const auto& [k, v] : m) o.Set(k, v);
    return o;
}

// The AI students are the scene's "AIPlayer" objects; anyone else knocked down is the human.
bool IsAiHider(const std::string& who) {
    // Position 0 limits the search to the start: "AIPlayer2" matches, "MyAIPlayer" does not, and
    // neither does an empty name, which therefore counts as human.
    return who.rfind("AIPlayer", 0) == 0;
}

}  // namespace

Report::Report(std::string role) : role_(std::move(role)) {}

void Report::Listen() {
    // The listener captures this, so the report must stay alive at the same address until Stop()
    // removes it.
    eng::Trace::SetListener([this](std::string_view line) { OnLine(line); });
}

void Report::Stop() {
    eng::Trace::SetListener({});
}

// Works as a small state machine: scene_loaded clears the match, play_start opens it and notes its
// start time, and match_end closes it. A line that does not parse as JSON is ignored.
void Report::OnLine(std::string_view line) {
    eng::Json j;
    if (!eng::Json::Parse(line, j)) return;
    const std::string event = Str(j, "event");
    const double t = Num(j, "t");
    if (event == "scene_loaded") {
        inMatch_ = ended_ = false;
    } else if (event == "play_start") {
        inMatch_ = true;
        ended_ = false;
        start_ = t;
    }
    // Between a match's end and the next scene_loaded or play_start these events go to afterEnd_
    // alone, so a second match_end cannot add another match or result. Events not named here, such
    // as motion or rescue_end, still reach the normal counters.
    if (ended_ && (event == "match_end" || event == "machine_decoded" || event == "tip" ||
                   event == "knocked_down" || event == "revived" || event == "gate_open")) {
        ++afterEnd_[event];
        return;
    }
    // An ending with no play_start since the last scene_loaded is dropped, as start_ would belong
    // to an earlier match.
    if (event == "match_end" && inMatch_) {
        ended_ = true;
        ++matches_;
        // Added only at a match's end, so a match cut off midway adds neither time nor count: a
        // start at 12 and an end at 95 add 83 s.
        playSeconds_ += t - start_;
        const eng::Json* fin = j.Find("final");
        // The condition selects the map itself, then the entry for the reason is created at 0 if
        // new and raised. Without a true "final" the match counts as lost.
        ++(fin && fin->AsBool() ? won_ : lost_)[Str(j, "reason")];
    } else if (event == "machine_decoded") {
        const std::string by = Str(j, "by");
        ++decodedBy_[by.empty() ? "unknown" : by];
    } else if (event == "knocked_down") {
        ++(IsAiHider(Str(j, "who")) ? knockDownsAi_ : knockDownsHuman_);
    } else if (event == "rescue_start") {
        ++rescuesStarted_;
    } else if (event == "rescue_end") {
        const eng::Json* done = j.Find("finished");
        ++(done && done->AsBool() ? rescuesFinished_ : rescuesAborted_);
    } else if (event == "self_revive") {
        ++selfRevives_;
    } else if (event == "stuck") {
        Kind& k = kinds_[Str(j, "kind")];
        ++k.episodes;
        // Episodes add up, but the longest is a maximum over all actors of the kind.
        k.longest = std::max(k.longest, Num(j, "seconds"));
    } else if (event == "wall_cross") {
        ++kinds_[Str(j, "kind")].crossings;
    } else if (event == "motion") {
        Kind& k = kinds_[Str(j, "kind")];
        // Both sums grow with every motion event; the stuck share is worked out only in Table().
        k.seconds += Num(j, "seconds");
        k.stuck += Num(j, "stuck");
    }
}

std::string Report::ToJson() const {
    eng::Json r = eng::Json::MakeObject();
    r.Set("matches", matches_);
    r.Set("playSeconds", playSeconds_);
    r.Set("meanMatchSeconds", matches_ > 0 ? playSeconds_ / matches_ : 0.0);
    r.Set("won", Counts(won_));
    r.Set("lost", Counts(lost_));
    r.Set("decodedBy", Counts(decodedBy_));
    eng::Json kd = eng::Json::MakeObject();
    kd.Set("human", knockDownsHuman_);
    kd.Set("ai", knockDownsAi_);
    r.Set("knockDowns", kd);
    eng::Json rescues = eng::Json::MakeObject();
    rescues.Set("started", rescuesStarted_);
    rescues.Set("finished", rescuesFinished_);
    rescues.Set("aborted", rescuesAborted_);
    r.Set("rescues", rescues);
    r.Set("aiSelfRevives", selfRevives_);
    eng::Json kinds = eng::Json::MakeObject();
    for (const auto& [name, k] : kinds_) {
        eng::Json o = eng::Json::MakeObject();
        o.Set("seconds", k.seconds);
        o.Set("stuckSeconds", k.stuck);
        o.Set("stuckEpisodes", k.episodes);
        o.Set("maxEpisodeSeconds", k.longest);
        o.Set("wallCrossings", k.crossings);
        kinds.Set(name, o);
    }
    r.Set("actors", kinds);
    r.Set("afterEnd", Counts(afterEnd_));
    eng::Json top = eng::Json::MakeObject();
    // The role is the single top-level key, with all the figures below it.
    top.Set(role_, r);
    return top.Dump();
}

std::string Report::Table() const {
    auto list = [](const std::map<std::string, int>& m) {
        std::string s;
        for (const auto& [k, v] : m) s += eng::Format("{}{}={}", s.empty() ? "" : " ", k, v);
        // A dash marks an empty map, so the brackets in the table are never blank.
        return s.empty() ? std::string("-") : s;
    };
    char mean[32];
    std::snprintf(mean, sizeof mean, "%.1f", matches_ > 0 ? playSeconds_ / matches_ : 0.0);
    std::string out = eng::Format(
        "report {}: matches={} mean_match={}s won[{}] lost[{}] decoded[{}] knock_downs human={} "
        "ai={} rescues started={} finished={} aborted={} ai_self_revives={}\n",
        role_, matches_, mean, list(won_), list(lost_), list(decodedBy_), knockDownsHuman_,
        knockDownsAi_, rescuesStarted_, rescuesFinished_, rescuesAborted_, selfRevives_);
    for (const auto& [name, k] : kinds_) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "  %-10s watched=%.0fs stuck=%.1fs (%.2f%%) episodes=%d longest=%.1fs "
                      "wall_crossings=%d\n",
                      name.c_str(), k.seconds, k.stuck,
                      k.seconds > 0 ? 100.0 * k.stuck / k.seconds : 0.0, k.episodes, k.longest,
                      k.crossings);
        out += line;
    }
    out += "  after a match's end: " + list(afterEnd_) + "\n";
    return out;
}

bool Report::Write(const std::string& path) const {
    return eng::files::WriteAtomic(path, ToJson() + "\n");
}

}  // namespace app
