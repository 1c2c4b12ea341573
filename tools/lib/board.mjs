// The referee's own rules: a chessops position with the game's moves and the
// positions seen so far. chessops knows Chess960 castling, so standard chess
// and Chess960 share one board; they differ only in the castling texts taken.
import { Chess, castlingSide, normalizeMove } from 'chessops/chess';
import { INITIAL_FEN, makeFen, parseFen } from 'chessops/fen';
import { makeSanAndPlay, parseSan } from 'chessops/san';
import { charToRole, kingCastlesTo, makeSquare, makeUci, parseSquare } from 'chessops/util';

export { INITIAL_FEN };

/** How an engine writes castling: the king's two-square move (standard chess
 *  only), the king taking its own rook (UCI_Chess960), or O-O / O-O-O. */
export const CASTLING_STYLES = ['king', 'rook', 'san'];

const COLOUR = { white: 'White', black: 'Black' };

export class Board {
  constructor(pos, chess960) {
    this.pos = pos;
    this.chess960 = chess960;
    this.history = []; // per ply: { move, san, text: { king, rook, san } }
    this.seen = new Map(); // repetition key -> times the position has stood on the board
    this.count();
  }

  /** The position of a FEN (X-FEN or Shredder-FEN castling fields alike); throws on a bad one. */
  static fromFen(fen, { chess960 = false } = {}) {
    const pos = parseFen(fen).chain((setup) => Chess.fromSetup(setup));
    if (pos.isErr) throw new Error(pos.error.message);
    return new Board(pos.value, chess960);
  }

  clone() {
    const copy = new Board(this.pos.clone(), this.chess960);
    copy.history = [...this.history];
    copy.seen = new Map(this.seen);
    return copy;
  }

  get turn() {
    return this.pos.turn === 'white' ? 'w' : 'b';
  }

  fen() {
    return makeFen(this.pos.toSetup());
  }

  // Men, side to move, castling rights and a capturable en-passant square: what makes positions the same.
  count() {
    const key = makeFen(this.pos.toSetup(), { epd: true });
    this.seen.set(key, (this.seen.get(key) || 0) + 1);
    return this.seen.get(key);
  }

  /** The engine's move text as a legal move, or null. Coordinate notation
   *  first, castling as the king taking its own rook or, in standard chess,
   *  as its two-square move; SAN as a fallback because some xboard engines
   *  send it, O-O and 0-0 included. */
  find(text) {
    const pos = this.pos;
    const m = /^([a-h][1-8])([a-h][1-8])([qrbnQRBN]?)$/.exec(text);
    if (m) {
      const move = { from: parseSquare(m[1]), to: parseSquare(m[2]) };
      if (m[3]) move.promotion = charToRole(m[3].toLowerCase());
      if (!castlingSide(pos, move)) return pos.isLegal(move) ? move : null;
      if (move.promotion) return null;
      const ontoRook = pos.board[pos.turn].has(move.to);
      // in Chess960 a king's step of two squares names no castling
      if (!ontoRook && this.chess960) return null;
      const castling = normalizeMove(pos, move);
      if (ontoRook && castling.to !== move.to) return null; // a rook that does not castle
      return pos.isLegal(castling) ? castling : null;
    }
    const san = text.replace(/0/g, 'O').replace(/[+#!?]+$/, '');
    const move = parseSan(pos, san);
    if (!move) return null;
    // SAN names castling only by O-O / O-O-O, never as a king move onto the rook
    if (castlingSide(pos, move) && !san.startsWith('O-O')) return null;
    return move;
  }

  /** A legal move (from find) in each castling style. */
  texts(move) {
    const side = castlingSide(this.pos, move);
    const coordinate = makeUci(move);
    if (!side) return { king: coordinate, rook: coordinate, san: coordinate };
    return {
      king: makeSquare(move.from) + makeSquare(kingCastlesTo(this.pos.turn, side)),
      rook: coordinate,
      san: side === 'h' ? 'O-O' : 'O-O-O',
    };
  }

  /** Plays a legal move (from find) and returns its record. */
  play(move) {
    const text = this.texts(move);
    const san = makeSanAndPlay(this.pos, move);
    const ply = { move, san, text };
    this.history.push(ply);
    this.count();
    return ply;
  }

  /** Plays a line of move texts; throws at the first that is not legal. */
  playLine(texts) {
    for (const t of texts) {
      const move = this.find(t);
      if (!move) throw new Error(`illegal move '${t}' in ${this.fen()}`);
      this.play(move);
    }
  }

  /** Game over by the rules alone? */
  judge() {
    const pos = this.pos;
    const ctx = pos.ctx();
    if (pos.isCheckmate(ctx)) {
      const winner = pos.turn === 'white' ? 'black' : 'white';
      return { result: winner === 'white' ? '1-0' : '0-1', reason: `${COLOUR[winner]} mates` };
    }
    if (pos.isStalemate(ctx)) return { result: '1/2-1/2', reason: 'Stalemate' };
    if (pos.isInsufficientMaterial()) return { result: '1/2-1/2', reason: 'Insufficient material' };
    if (this.seen.get(makeFen(pos.toSetup(), { epd: true })) >= 3) return { result: '1/2-1/2', reason: 'Threefold repetition' };
    if (pos.halfmoves >= 100) return { result: '1/2-1/2', reason: 'Fifty-move rule' };
    return null;
  }
}

/** The back rank of Chess960 start position n (0-959) in the standard
 *  numbering, where 518 is the standard array. */
export function chess960Rank(n) {
  const rank = Array(8).fill(null);
  const free = () => rank.flatMap((p, i) => (p ? [] : [i]));
  rank[2 * (n % 4) + 1] = 'b'; // light-squared bishop
  n = Math.floor(n / 4);
  rank[2 * (n % 4)] = 'b';
  n = Math.floor(n / 4);
  rank[free()[n % 6]] = 'q';
  n = Math.floor(n / 6);
  const knights = [[0, 1], [0, 2], [0, 3], [0, 4], [1, 2], [1, 3], [1, 4], [2, 3], [2, 4], [3, 4]][n];
  const left = free();
  for (const k of knights) rank[left[k]] = 'n';
  const [r1, k, r2] = free();
  [rank[r1], rank[k], rank[r2]] = ['r', 'k', 'r'];
  return rank.join('');
}

/** The X-FEN of Chess960 start position n. */
export function chess960Fen(n) {
  const rank = chess960Rank(n);
  return `${rank}/pppppppp/8/8/8/8/PPPPPPPP/${rank.toUpperCase()} w KQkq - 0 1`;
}

/** A small seeded generator (mulberry32): the same seed, the same positions. */
export function seededRandom(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
