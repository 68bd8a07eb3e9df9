// A tiny DOS program (a .COM file) that redraws a band of the VGA screen every frame, for the
// emulator the window is measured beside.
//
// What it draws: it sets VGA mode 13h (320x200, 256 colours), then endlessly waits for the start
// of vertical retrace (bit 3 of port 3DAh; 70 Hz in that mode) and fills rows 57 to 142 (86 of the
// 200 rows, the middle of the screen) with horizontal lines, row r in palette colour
// (frame + r - 57) mod 256 of the default palette, so every pixel of the band changes each frame
// and the rest stays black. Before it sets the mode it creates the empty file DRAWING in the
// current directory, so the runner can see that the program started. A key press ends it (text
// mode again, back to DOS).
#pragma once

#include <array>

namespace bench {

// The program's name on its DOS drive, and the file it creates as it starts.
inline constexpr const char* vgaBandProgramName = "draw.com";
inline constexpr const char* vgaBandStartedFile = "DRAWING";

// The program's bytes, loaded at offset 100h; each line is one instruction, its address first.
inline constexpr std::array<unsigned char, 89> vgaBandProgram{
    0xB4, 0x3C,        // 100 mov ah, 3Ch        ; create file
    0x31, 0xC9,        // 102 xor cx, cx         ; plain attributes
    0xBA, 0x51, 0x01,  // 104 mov dx, 151h       ; its name, below
    0xCD, 0x21,        // 107 int 21h
    0x72, 0x06,        // 109 jc 111h            ; not created: draw anyway
    0x89, 0xC3,        // 10B mov bx, ax         ; the handle
    0xB4, 0x3E,        // 10D mov ah, 3Eh        ; close it
    0xCD, 0x21,        // 10F int 21h
    0xB8, 0x13, 0x00,  // 111 mov ax, 0013h      ; VGA mode 13h
    0xCD, 0x10,        // 114 int 10h
    0xB8, 0x00, 0xA0,  // 116 mov ax, 0A000h     ; its memory
    0x8E, 0xC0,        // 119 mov es, ax
    0xFC,              // 11B cld
    0x30, 0xDB,        // 11C xor bl, bl         ; bl: frame count, the band's first colour
    0xBA, 0xDA, 0x03,  // 11E mov dx, 3DAh       ; frame: input status 1
    0xEC,              // 121 in al, dx          ; wait while a retrace is on
    0xA8, 0x08,        // 122 test al, 8
    0x75, 0xFB,        // 124 jnz 121h
    0xEC,              // 126 in al, dx          ; wait for the next one to start
    0xA8, 0x08,        // 127 test al, 8
    0x74, 0xFB,        // 129 jz 126h
    0xBF, 0x40, 0x47,  // 12B mov di, 57 * 320   ; the band's first row
    0x88, 0xD8,        // 12E mov al, bl
    0xB7, 0x56,        // 130 mov bh, 86         ; rows in the band
    0x88, 0xC4,        // 132 mov ah, al         ; row: two pixels of its colour
    0xB9, 0xA0, 0x00,  // 134 mov cx, 160
    0xF3, 0xAB,        // 137 rep stosw          ; the whole row
    0xFE, 0xC0,        // 139 inc al             ; the next row's colour
    0xFE, 0xCF,        // 13B dec bh
    0x75, 0xF3,        // 13D jnz 132h
    0xFE, 0xC3,        // 13F inc bl             ; the next frame starts one colour on
    0xB4, 0x01,        // 141 mov ah, 1          ; a key waiting?
    0xCD, 0x16,        // 143 int 16h
    0x74, 0xD7,        // 145 jz 11Eh            ; no: the next frame
    0x30, 0xE4,        // 147 xor ah, ah         ; take the key
    0xCD, 0x16,        // 149 int 16h
    0xB8, 0x03, 0x00,  // 14B mov ax, 0003h      ; text mode
    0xCD, 0x10,        // 14E int 10h
    0xC3,              // 150 ret                ; to DOS
    'D',  'R',  'A',  'W', 'I', 'N', 'G', 0x00,  // 151 "DRAWING", 0
};

}  // namespace bench
