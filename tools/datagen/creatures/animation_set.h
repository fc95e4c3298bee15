// AnimationSet: the frame table of one creature under construction. Clips are added action by
// action; each becomes the next variant of its action and takes the next run of key frames, so the
// pose list baked into the mesh and the action lines written into the creature file always agree.
// Idle clips must come first: the game finishes a step in progress only when the walk frames lie
// after every idle frame.
#pragma once

#include "formats/creature_file.h"
#include "mesh/skeleton.h"

#include <string>
#include <vector>

class AnimationSet {
public:
    // `action` is the enumeration name ("ACTION_STAY"); `hitFrame` is the frame of the clip (from 0)
    // at which a blow lands, -1 for none; `extra` is written in the extra field of stay and damage
    // lines ("-" turns the return off).
    void Add(const char* action, float speed, std::vector<Pose> poses, int hitFrame = -1, const char* extra = "+");

    const std::vector<Pose>& Frames() const { return frames_; }
    const std::vector<CreatureActionLine>& Lines() const { return lines_; }

private:
    std::vector<Pose> frames_;
    std::vector<CreatureActionLine> lines_;
};

// The action name padded with blanks to the 32-character label column.
std::string ActionLabel(const char* action);
