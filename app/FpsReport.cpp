#include "app/FpsReport.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "engine/core/Files.h"
#include "engine/render/gl/GlRenderer.h"

namespace app {

namespace {

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

// Both lists grow together: the same index means the same frame, which Json needs to place the
// slowest ones.
void FpsReport::AddFrame(double seconds, double gameTime) {
    frameSeconds_.push_back(seconds);
    frameGameTimes_.push_back(gameTime);
}

void FpsReport::AddPasses(const eng::gl::RenderStats& stats) {
    // Frames without pass timing are left out whole, so that the sums and passSamples_ always
    // cover the same frames.
    if (!stats.passesTimed) return;
    // The first sample creates the zeroed sums; later calls find the size right and keep them.
    passMs_.resize(eng::gl::kRenderPassCount, 0.0);
    passFragments_.resize(eng::gl::kRenderPassCount, 0.0);
    for (int i = 0; i < eng::gl::kRenderPassCount; ++i) {
        passMs_[static_cast<size_t>(i)] += stats.passMs[i];
        passFragments_[static_cast<size_t>(i)] += stats.passFragments[i];
    }
    ++passSamples_;
    drawCalls_ += stats.drawCalls;
    triangles_ += stats.triangles;
    uiQuads_ += stats.uiQuads;
}

// Frames divided by total time, not the mean of the single rates. Example: frames of 10 ms and 30
// ms give 2 / 0.04 = 50, where averaging 100 and 33.3 would give 66.7.
double FpsReport::meanFps() const {
    const double total = std::accumulate(frameSeconds_.begin(), frameSeconds_.end(), 0.0);
    return total > 0 ? static_cast<double>(frameSeconds_.size()) / total : 0.0;
}

double FpsReport::lowFps() const {
    if (frameSeconds_.empty()) return 0.0;
    // Sorted as a copy, since reordering frameSeconds_ would part it from the game times.
    std::vector<double> slow = frameSeconds_;
    // Rounded down but at least one frame: 250 frames use the slowest 2, and 40 frames the slowest
    // 1.
    const size_t n = std::max<size_t>(1, slow.size() / 100);
    std::partial_sort(slow.begin(), slow.begin() + static_cast<long>(n), slow.end(),
                      std::greater<>());
    const double total = std::accumulate(slow.begin(), slow.begin() + static_cast<long>(n), 0.0);
    return total > 0 ? static_cast<double>(n) / total : 0.0;
}

double FpsReport::worstFrameMs() const {
    if (frameSeconds_.empty()) return 0.0;
    return *std::max_element(frameSeconds_.begin(), frameSeconds_.end()) * 1e3;
}

double FpsReport::medianFrameMs() const {
    if (frameSeconds_.empty()) return 0.0;
    std::vector<double> v = frameSeconds_;
    // Only the middle element has to be in place, so no full sort is needed. With an even count it
    // is the upper of the two middle values: index 2 of 4 frames.
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2] * 1e3;
}

double FpsReport::passMs(int pass) const {
    // passMs_ is empty until the first sample, so the size test also covers a report without
    // samples.
    if (passSamples_ == 0 || pass < 0 || pass >= static_cast<int>(passMs_.size())) return 0.0;
    return passMs_[static_cast<size_t>(pass)] / passSamples_;
}

double FpsReport::passFragments(int pass) const {
    if (passSamples_ == 0 || pass < 0 || pass >= static_cast<int>(passFragments_.size()))
        return 0.0;
    return passFragments_[static_cast<size_t>(pass)] / passSamples_;
}

double FpsReport::drawCalls() const {
    return passSamples_ > 0 ? drawCalls_ / passSamples_ : 0.0;
}

double FpsReport::triangles() const {
    return passSamples_ > 0 ? triangles_ / passSamples_ : 0.0;
}

double FpsReport::uiQuads() const {
    return passSamples_ > 0 ? uiQuads_ / passSamples_ : 0.0;
}

std::string FpsReport::Json(const std::string& context) const {
    std::string out = "{";
    if (!context.empty()) out += context + ",";
    out += "\"frames\":" + std::to_string(frames());
    out += ",\"mean_fps\":" + Number(meanFps());
    out += ",\"low_1pct_fps\":" + Number(lowFps());
    out += ",\"worst_frame_ms\":" + Number(worstFrameMs());
    out += ",\"median_frame_ms\":" + Number(medianFrameMs());
    out += ",\"pass_samples\":" + std::to_string(passSamples_);
    out += ",\"pass_ms\":{";
    for (int i = 0; i < eng::gl::kRenderPassCount; ++i) {
        out += std::string(i ? "," : "") + "\"" +
               eng::gl::RenderPassName(static_cast<eng::gl::RenderPass>(i)) +
               "\":" + Number(passMs(i));
    }
    out += "}";
    out += ",\"pass_megafragments\":{";
    for (int i = 0; i < eng::gl::kRenderPassCount; ++i) {
        out += std::string(i ? "," : "") + "\"" +
               eng::gl::RenderPassName(static_cast<eng::gl::RenderPass>(i)) +
               "\":" + Number(passFragments(i) * 1e-6);
    }
    out += "}";
    out += ",\"draw_calls\":" + Number(drawCalls());
    out += ",\"triangles\":" + Number(triangles());
    out += ",\"ui_quads\":" + Number(uiQuads());
    // The slowest frames and when they came (the hundredth that sets the 1 % low, at least
    // five): a hitch at a scene load reads differently from one in play.
    std::vector<size_t> order(frameSeconds_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    const size_t slowest = std::min<size_t>(std::max<size_t>(5, order.size() / 100), order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<long>(slowest), order.end(),
                      [&](size_t a, size_t b) { return frameSeconds_[a] > frameSeconds_[b]; });
    out += ",\"slowest_frames\":[";
    for (size_t i = 0; i < slowest; ++i) {
        out += std::string(i ? "," : "") + "{\"ms\":" + Number(frameSeconds_[order[i]] * 1e3) +
               ",\"game_time\":" + Number(frameGameTimes_[order[i]]) + "}";
    }
    out += "]";
    out += "}\n";
    return out;
}

bool FpsReport::Write(const std::string& path, const std::string& context,
                      std::string* error) const {
    return eng::files::WriteAtomic(path, Json(context), error);
}

}  // namespace app
