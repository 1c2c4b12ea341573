// Openings in, PGN out.
import fs from 'node:fs';
import { Board, INITIAL_FEN, chess960Fen, seededRandom } from './board.mjs';

export const START = { fen: INITIAL_FEN, isStart: true, setupMoves: [], name: null };

/** Chess960 start positions drawn from `seed`: `count` of them, each numbered as in the standard numbering. */
export function chess960Openings(seed, count) {
  const random = seededRandom(seed);
  return Array.from({ length: count }, () => {
    const n = Math.floor(random() * 960);
    return { fen: chess960Fen(n), isStart: n === 518, setupMoves: null, name: `Chess960 #${n}` };
  });
}

/**
 * Reads an openings file: one FEN a line, blank lines and '#' lines skipped.
 * A line may go on with '; name TEXT' and '; moves e2e4 e7e5 ...' (coordinate
 * moves from the standard position leading to that FEN): engines without
 * setboard are then given the moves instead.
 */
export function loadOpenings(file, { chess960 = false } = {}) {
  const openings = [];
  fs.readFileSync(file, 'utf8').split(/\r?\n/).forEach((raw, i) => {
    const line = raw.trim();
    if (!line || line.startsWith('#')) return;
    const where = `${file}:${i + 1}`;
    const [fenField, ...fields] = line.split(';').map((f) => f.trim());
    let fen = fenField.split(/\s+/).join(' ');
    if (fen.split(' ').length === 4) fen += ' 0 1'; // EPD-style, no move counters
    try {
      fen = Board.fromFen(fen, { chess960 }).fen(); // one form, e.g. en passant only when it can be taken
    } catch (e) {
      throw new Error(`${where}: bad FEN: ${e.message}`);
    }
    let name = null;
    let setupMoves = null;
    for (const field of fields) {
      const [key, ...rest] = field.split(/\s+/);
      if (key === 'name') name = rest.join(' ');
      else if (key === 'moves') setupMoves = rest;
      else if (key) throw new Error(`${where}: unknown field '${key}'`);
    }
    if (setupMoves) {
      const board = Board.fromFen(INITIAL_FEN, { chess960 });
      try {
        board.playLine(setupMoves);
      } catch (e) {
        throw new Error(`${where}: ${e.message} in the moves field`);
      }
      if (board.fen() !== fen) throw new Error(`${where}: the moves lead to ${board.fen()}, not to the FEN`);
      setupMoves = board.history;
    }
    openings.push({ fen, name, setupMoves, isStart: fen === INITIAL_FEN });
  });
  if (!openings.length) throw new Error(`${file}: no openings in it`);
  return openings;
}

const tagValue = (s) => String(s).replace(/\\/g, '\\\\').replace(/"/g, '\\"');

function clockText(ms) {
  const sign = ms < 0 ? '-' : '';
  const cs = Math.round(Math.abs(ms) / 10);
  const h = Math.floor(cs / 360000);
  const m = Math.floor(cs / 6000) % 60;
  const s = ((cs % 6000) / 100).toFixed(2).padStart(5, '0');
  return `${sign}${h}:${String(m).padStart(2, '0')}:${s}`;
}

function wrap(words, width = 79) {
  const lines = [];
  let line = '';
  for (const w of words) {
    if (line && line.length + 1 + w.length > width) {
      lines.push(line);
      line = w;
    } else {
      line = line ? `${line} ${w}` : w;
    }
  }
  if (line) lines.push(line);
  return lines.join('\n');
}

/** One game as PGN text, with the mover's clock after each move in a %clk comment. */
export function gamePgn(game, { event, site, date, round, white, black, tc, opening }) {
  const tags = [
    ['Event', event], ['Site', site], ['Date', date], ['Round', round],
    ['White', white], ['Black', black], ['Result', game.result],
  ];
  if (game.board.chess960) tags.push(['Variant', 'Chess960']);
  if (!opening.isStart) tags.push(['SetUp', '1'], ['FEN', opening.fen]);
  if (opening.name) tags.push(['Opening', opening.name]);
  tags.push(['TimeControl', tc.text], ['Termination', game.termination]);

  const fields = opening.fen.split(' ');
  let side = fields[1];
  let number = Number(fields[5]) || 1;
  const notes = [game.reason, ...game.claims.map((c) => `${c.name} claimed ${c.result}${c.comment ? ': ' + c.comment : ''}`)]
    .map((n) => n.replace(/[{}]/g, ''))
    .join('; ');
  // units are kept whole when wrapping, so a move stays with its number and clock
  const units = [];
  const history = game.board.history.map((ply) => ply.san);
  history.forEach((san, i) => {
    // every move carries a comment, so Black's moves repeat their number
    const num = side === 'w' ? `${number}.` : `${number}...`;
    const clk = `[%clk ${clockText(game.timings[i].leftMs)}]`;
    // one comment per move: some readers take no second one
    if (i < history.length - 1) units.push(`${num} ${san} {${clk}}`);
    else units.push(`${num} ${san} {${clk}`, ...`${notes}}`.split(' '));
    if (side === 'b') number++;
    side = side === 'w' ? 'b' : 'w';
  });
  if (!history.length) units.push(...`{${notes}}`.split(' '));
  units.push(game.result);

  const head = tags.map(([k, v]) => `[${k} "${tagValue(v)}"]`).join('\n');
  return `${head}\n\n${wrap(units)}\n\n`;
}
