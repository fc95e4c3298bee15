// What a new hero starts with: light mail, trousers and a mace worn, a heavy bow, one healing and one
// vigour potion in the bag. The four pieces of equipment have no bonuses or requirements and fixed
// values, so every new game starts alike whatever the catalogue rolls.
#pragma once

class CInventory;

void GiveStartingEquipment(CInventory& hero);
