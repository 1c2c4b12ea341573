#!/usr/bin/env node
// Writes openings.fen from the move sequences below, so every FEN is one
// the referee reached by legal moves. Run: node tools/make_openings.mjs
import fs from 'node:fs';
import { Board, INITIAL_FEN } from './lib/board.mjs';

const LINES = [
  ['Italian Game', 'e4 e5 Nf3 Nc6 Bc4 Bc5'],
  ['Ruy Lopez, Morphy Defence', 'e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6'],
  ['Scotch Game', 'e4 e5 Nf3 Nc6 d4 exd4 Nxd4 Nf6'],
  ['Petrov Defence', 'e4 e5 Nf3 Nf6 Nxe5 d6 Nf3 Nxe4'],
  ['Open Sicilian', 'e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6'],
  ['Sicilian, Taimanov', 'e4 c5 Nf3 e6 d4 cxd4 Nxd4 Nc6'],
  ['Sicilian, Alapin', 'e4 c5 c3 Nf6 e5 Nd5 d4'],
  ['French, Winawer', 'e4 e6 d4 d5 Nc3 Bb4'],
  ['French, Advance', 'e4 e6 d4 d5 e5 c5 c3 Nc6'],
  ['Caro-Kann, Classical', 'e4 c6 d4 d5 Nc3 dxe4 Nxe4 Bf5'],
  ['Scandinavian', 'e4 d5 exd5 Qxd5 Nc3 Qa5'],
  ['Pirc Defence', 'e4 d6 d4 Nf6 Nc3 g6 f4'],
  ["Queen's Gambit Declined", 'd4 d5 c4 e6 Nc3 Nf6 Bg5 Be7'],
  ['Slav Defence', 'd4 d5 c4 c6 Nf3 Nf6 Nc3 dxc4'],
  ["Queen's Gambit Accepted", 'd4 d5 c4 dxc4 Nf3 Nf6 e3 e6'],
  ['Nimzo-Indian', 'd4 Nf6 c4 e6 Nc3 Bb4 Qc2'],
  ["King's Indian", 'd4 Nf6 c4 g6 Nc3 Bg7 e4 d6'],
  ['Gruenfeld', 'd4 Nf6 c4 g6 Nc3 d5'],
  ["Queen's Indian", 'd4 Nf6 c4 e6 Nf3 b6 g3 Bb7'],
  ['London System', 'd4 d5 Bf4 Nf6 e3 c5 c3 Nc6'],
  ['Dutch, Stonewall', 'd4 f5 g3 Nf6 Bg2 e6 Nf3 d5'],
  ['English, Four Knights', 'c4 e5 Nc3 Nf6 Nf3 Nc6'],
  ['Reti Opening', 'Nf3 d5 g3 Nf6 Bg2 c6 d3'],
];

const out = ['# Opening positions for matches, written by make_openings.mjs: FEN ; name ; moves from the start'];
for (const [name, sans] of LINES) {
  const board = Board.fromFen(INITIAL_FEN);
  board.playLine(sans.split(' '));
  const lans = board.history.map((ply) => ply.text.king).join(' ');
  out.push(`${board.fen()} ; name ${name} ; moves ${lans}`);
}
const file = new URL('./openings.fen', import.meta.url);
fs.writeFileSync(file, out.join('\n') + '\n');
console.log(`wrote ${LINES.length} openings to ${file.pathname}`);
