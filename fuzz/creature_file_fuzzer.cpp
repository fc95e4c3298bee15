// The creature description file on arbitrary bytes: the reader must stop at the end of the data,
// keep its lists inside their tables, and the creature built from whatever it read must animate
// and switch actions without reading outside its frame tables. Mesh and texture names are dropped
// so that no file is opened.
#include "creatures/alive_object.h"
#include "formats/creature_file.h"
#include "formats/line_reader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteLineReader lines({data, size});
    CreatureFileData file = ReadCreatureFile(lines);
    if (file.phrases.size() > kCreatureMaxPhrases || file.actions.size() > kCreatureMaxActionLines ||
        file.effects.size() > kCreatureMaxEffects)
        std::abort();
    file.mesh.clear();
    file.texture.clear();
    for (std::string& sound : file.actionSounds)
        sound.clear();

    CAliveObject creature;
    creature.Apply(file, -1);
    creature.Place({0, 0, 0}, {0, 0, 5}, 0);
    for (int32_t action = ACTION_NONE; action < kActionCount; ++action) {
        creature.currentAction = ACTION_NONE;
        creature.SetAction(action, nullptr, nullptr);
        for (int step = 0; step < 8; ++step) {
            creature.Stay(0.05f);
            if (creature.IsDamaged()) creature.Flinch(0.05f);
            if (creature.currentFrame < 0) std::abort();
        }
        creature.TurnTowards({3, 0, -4}, 1.0f, 0.05f);
    }
    creature.Release();
    return 0;
}
