/*
 * Appends clips to one shared frame list and derives each action line from what is already stored.
 */
#include "creatures/animation_set.h"

#include "formats/description_file.h"

#include <stdexcept>

std::string ActionLabel(const char* action) {
    std::string label = action;
    label.resize(field_width::kLabel, ' ');
    return label;
}

void AnimationSet::Add(const char* action, float speed, std::vector<Pose> poses, int hitFrame, const char* extra) {
    // An empty clip would get an endFrame one below its startFrame, so it is refused.
    if (poses.empty()) throw std::runtime_error(std::string("empty clip for ") + action);
    const std::string label = ActionLabel(action);
    int variant = 0;
    for (const CreatureActionLine& line : lines_)
        if (line.label == label) ++variant;
    if (variant >= 5) throw std::runtime_error(std::string("more than five variants of ") + action);
    CreatureActionLine line;
    line.label = label;
    line.variant = variant;
    line.speed = speed;
    line.startFrame = static_cast<int32_t>(frames_.size());
    // The end frame is inclusive: 4 poses added after 12 frames take 12 to 15.
    line.endFrame = line.startFrame + static_cast<int32_t>(poses.size()) - 1;
    const std::string name = action;
    // The hit is written as a frame of the whole list: hitFrame 3 in a clip starting at 26 gives
    // 29.
    if (name == "ACTION_ATTACK")
        line.extra = std::to_string(hitFrame >= 0 ? line.startFrame + hitFrame : 0);
    else if (name == "ACTION_STAY" || name == "ACTION_DAMAGE")
        line.extra = extra;
    lines_.push_back(line);
    frames_.insert(frames_.end(), poses.begin(), poses.end());
}
