// Reads an 8-bit palette PNG as the shots are written: each pixel's colour number and the palette.
import zlib from "node:zlib";

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// {width, height, pixels (colour numbers), palette (RGB bytes)} of the PNG in `bytes`.
export function readIndexedPng(bytes) {
  const data = Buffer.from(bytes);
  if (data.subarray(0, 8).toString("latin1") !== "\x89PNG\r\n\x1a\n") throw new Error("not a PNG");
  let at = 8;
  let width = 0;
  let height = 0;
  let palette = Buffer.alloc(0);
  const compressed = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.subarray(at + 4, at + 8).toString("latin1");
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) throw new Error("not an 8-bit palette PNG");
    } else if (type === "PLTE") {
      palette = Buffer.from(body);
    } else if (type === "IDAT") {
      compressed.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    const row = raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? pixels[y * width + x - 1] : 0;
      const up = y > 0 ? pixels[(y - 1) * width + x] : 0;
      const upLeft = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
      const predictor = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      if (predictor === undefined) throw new Error(`unknown PNG filter ${filter}`);
      pixels[y * width + x] = (row[x] + predictor) & 0xff;
    }
  }
  return { width, height, pixels, palette };
}

// The RGBA bytes a canvas shows for the shot.
export function rgbaOf(shot) {
  const rgba = new Uint8Array(shot.width * shot.height * 4);
  for (let i = 0; i < shot.pixels.length; ++i) {
    const colour = shot.pixels[i] * 3;
    rgba.set([shot.palette[colour], shot.palette[colour + 1], shot.palette[colour + 2], 255], i * 4);
  }
  return rgba;
}
