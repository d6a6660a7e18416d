// Palettes by shading mode, the DAC upload and the 33 x 256 lighting table.
#pragma once

#include <cstdint>

extern uint8_t CurrentPalette[768];
extern uint8_t LiteTable[33 * 256];

void makeGreyPalette();
void makeRedPalette();
void loadPhongPalette();
void makeTexturePalette();
void uploadPalette();
void writeDacPalette(const uint8_t* entries);
// Mode 9 without a loaded material falls back to 5 (Gouraud) in startMode.
void initShadingPalette(int16_t& startMode);

void resetPaletteState();
