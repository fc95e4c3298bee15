// The item keys of the scripted runs' state line (docs/app.md): the hero's money and weights, his
// worn items, bag and belt, the traders' stocks and the items lying in the world.
#pragma once

class JsonWriter;

void WriteItemState(JsonWriter& json);
