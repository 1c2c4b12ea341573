// Self-test of the match tool: the referee's rules on their own, then short
// matches between Debian's engines and against deliberately faulty engines.
// Run: node --test tools/test_match.mjs   (after tools/install-peers.sh)
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { makeFen } from 'chessops/fen';
import { parsePgn, startingPosition } from 'chessops/pgn';
import { parseSan } from 'chessops/san';
import { Board, INITIAL_FEN, chess960Fen, chess960Rank } from './lib/board.mjs';
import { loadOpenings, gamePgn, START, chess960Openings } from './lib/pgn.mjs';

const TOOLS = path.dirname(fileURLToPath(import.meta.url));
const MATCH = path.join(TOOLS, 'match.mjs');
const FAKE = path.join(TOOLS, 'testdata', 'fake_engine.mjs');
const OPENINGS = path.join(TOOLS, 'openings.fen');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'match-test-'));
process.on('exit', () => fs.rmSync(tmp, { recursive: true, force: true }));

let runs = 0;
/** Runs the match tool; resolves to its exit status, output and PGN games. */
function match(args) {
  const pgn = path.join(tmp, `m${++runs}.pgn`);
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [MATCH, ...args, '--pgn', pgn], { cwd: tmp });
    let out = '';
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (out += d));
    child.on('close', (code) => {
      const text = fs.existsSync(pgn) ? fs.readFileSync(pgn, 'utf8') : '';
      resolve({ code, out, games: text.split(/\n\n(?=\[Event )/).filter((g) => g.trim()).map(parseGame) });
    });
  });
}

/** Reads a game back with chessops' PGN reader: its moves must replay, its result tag must close it. */
function parseGame(text) {
  const games = parsePgn(text);
  assert.equal(games.length, 1, text);
  const pos = startingPosition(games[0].headers).unwrap();
  let plies = 0;
  for (const node of games[0].moves.mainline()) {
    const move = parseSan(pos, node.san);
    assert.ok(move, `${node.san} is legal in ${makeFen(pos.toSetup())}`);
    pos.play(move);
    plies++;
  }
  const tag = (k) => games[0].headers.get(k);
  const result = tag('Result');
  assert.ok(text.trimEnd().endsWith(result), `movetext ends with the result ${result}`);
  return { text, pos, plies, result, termination: tag('Termination'), white: tag('White'), black: tag('Black') };
}

const fake = (mode, proto = 'xboard') => ['--engine1', `${FAKE} ${proto} ${mode}`, '--proto1', proto];

const board = (fen = INITIAL_FEN, chess960 = false) => Board.fromFen(fen, { chess960 });
const sanOf = (b, text) => {
  const move = b.find(text);
  return move && b.clone().play(move).san;
};

describe('referee rules', () => {
  it('takes coordinate moves, castling as the king move, and promotions only with a piece', () => {
    const c = board('r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1');
    for (const [text, san] of [
      ['e1g1', 'O-O'], ['e1h1', 'O-O'], ['O-O', 'O-O'], ['0-0', 'O-O'], ['e1c1', 'O-O-O'], ['O-O-O', 'O-O-O'],
      ['b7a8q', 'bxa8=Q+'], ['b7b8n', 'b8=N'], ['Nf3', null], ['Ke2', 'Ke2'], ['e1f1', 'Kf1'],
      ['b7b8', null], ['e1e3', null], ['0000', null], ['e1b1', null], ['Kxh1', null],
    ]) assert.equal(sanOf(c, text), san, text);
    assert.deepEqual(c.texts(c.find('O-O')), { king: 'e1g1', rook: 'e1h1', san: 'O-O' });
    assert.equal(sanOf(board(), 'Nf3'), 'Nf3');
    assert.equal(sanOf(board(), 'g1f3'), 'Nf3');
    assert.equal(sanOf(board(), 'e2e5'), null);
  });

  it('takes Chess960 castling as the king taking its rook or as O-O, never as a king step', () => {
    // king b1, rooks a1 and g1: b1c1 is the king's ordinary step, b1a1 the long castling
    const c = board('r4k1r/8/8/8/8/8/8/RK4R1 w KQkq - 0 1', true);
    for (const [text, san] of [
      ['b1a1', 'O-O-O'], ['O-O-O', 'O-O-O'], ['b1c1', 'Kc1'], ['b1g1', 'O-O+'], ['O-O', 'O-O+'], ['b1d1', null],
    ]) assert.equal(sanOf(c, text), san, text);
    assert.deepEqual(c.texts(c.find('b1a1')), { king: 'b1c1', rook: 'b1a1', san: 'O-O-O' });
    const after = c.clone();
    after.play(after.find('O-O'));
    assert.equal(after.fen(), 'r4k1r/8/8/8/8/8/8/R4RK1 b kq - 1 1');
    // in standard chess the king's two-square move is castling, in Chess960 it is nothing
    const e = 'r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1';
    assert.equal(sanOf(board(e), 'e1g1'), 'O-O');
    assert.equal(sanOf(board(e, true), 'e1g1'), null);
    assert.equal(sanOf(board(e, true), 'e1h1'), 'O-O');
    // the rook on b1 hides c1 from the rook on a1 only until it moves: no castling into check
    assert.equal(sanOf(board('4k3/8/8/8/8/8/8/rR2K3 w Q - 0 1', true), 'O-O-O'), null);
    assert.equal(sanOf(board('4k3/8/8/8/8/8/8/1R2K3 w Q - 0 1', true), 'O-O-O'), 'O-O-O');
    // Shredder-FEN names the castling rooks by their files
    assert.equal(board('r4k1r/8/8/8/8/8/8/RK4R1 w GAha - 0 1', true).fen(), 'r4k1r/8/8/8/8/8/8/RK4R1 w KQkq - 0 1');
  });

  it('ends games by mate, stalemate, material, repetition and the fifty-move rule', () => {
    const mate = board();
    mate.playLine(['f3', 'e5', 'g4', 'Qh4#']);
    assert.deepEqual(mate.judge(), { result: '0-1', reason: 'Black mates' });
    assert.equal(board('7k/5Q2/6K1/8/8/8/8/8 b - - 0 1').judge().reason, 'Stalemate');
    assert.equal(board('8/8/4k3/8/8/3KN3/8/8 w - - 0 1').judge().reason, 'Insufficient material');
    assert.equal(board('8/8/4k3/8/8/3KNN2/8/8 w - - 0 1').judge(), null);
    assert.equal(board('8/8/4k3/8/8/3K4/4P3/8 w - - 99 80').judge(), null);
    assert.equal(board('8/8/4k3/8/8/3K4/4P3/8 w - - 100 80').judge().reason, 'Fifty-move rule');
    // mate on the hundredth half-move wins
    const late = board('7k/5Q2/5K2/8/8/8/8/8 w - - 99 80');
    late.playLine(['Qg7']);
    assert.equal(late.judge().reason, 'White mates');
    const rep = board();
    rep.playLine(['Nf3', 'Nf6', 'Ng1', 'Ng8', 'Nf3', 'Nf6', 'Ng1']);
    assert.equal(rep.judge(), null);
    rep.playLine(['Ng8']);
    assert.equal(rep.judge().reason, 'Threefold repetition');
    assert.equal(board().judge(), null);
  });

  it('counts positions as the same only with the same castling rights and en-passant captures', () => {
    // the rooks' first trip loses the rights: the position after it is new, so
    // the third time comes a trip later than by the men alone
    const rooks = board('r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1');
    const trip = ['h1g1', 'h8g8', 'g1h1', 'g8h8'];
    rooks.playLine([...trip, ...trip]);
    assert.equal(rooks.judge(), null);
    rooks.playLine(trip);
    assert.equal(rooks.judge().reason, 'Threefold repetition');
    // an en-passant square that no pawn can take on is no difference
    const ep = board();
    ep.playLine(['e4', 'Nf6', 'Nf3', 'Ng8', 'Ng1', 'Nf6', 'Nf3', 'Ng8']);
    assert.equal(ep.judge(), null);
    ep.playLine(['Ng1']);
    assert.equal(ep.judge().reason, 'Threefold repetition');
  });

  it('numbers the Chess960 start positions in the standard way and draws them from a seed', () => {
    assert.deepEqual([518, 0, 959, 1].map(chess960Rank), ['rnbqkbnr', 'bbqnnrkr', 'rkrnnqbb', 'bqnbnrkr']);
    const ranks = new Set();
    for (let n = 0; n < 960; n++) {
      const rank = chess960Rank(n);
      ranks.add(rank);
      assert.match(rank, /^[^k]*r[^k]*k[^k]*r[^k]*$/, rank);
      assert.notEqual(rank.indexOf('b') % 2, rank.lastIndexOf('b') % 2, rank);
      assert.equal(board(chess960Fen(n), true).fen(), chess960Fen(n));
    }
    assert.equal(ranks.size, 960);
    const drawn = chess960Openings(7, 10);
    assert.deepEqual(chess960Openings(7, 10), drawn);
    assert.notDeepEqual(chess960Openings(8, 10), drawn);
    assert.ok(new Set(drawn.map((o) => o.fen)).size >= 9);
    for (const o of drawn) assert.equal(o.isStart, o.fen === INITIAL_FEN);
  });

  it('ships about twenty distinct openings, reached by their moves, castling rights intact', () => {
    const openings = loadOpenings(OPENINGS);
    assert.ok(openings.length >= 18, `${openings.length} openings`);
    assert.equal(new Set(openings.map((o) => o.fen)).size, openings.length);
    for (const o of openings) {
      assert.equal(o.fen.split(' ')[2], 'KQkq', o.name);
      assert.ok(o.setupMoves.length >= 4 && o.setupMoves.length <= 8, o.name);
    }
  });

  it('refuses openings whose moves do not reach their FEN', () => {
    const file = path.join(tmp, 'bad.fen');
    fs.writeFileSync(file, 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1 ; moves d2d4\n');
    assert.throws(() => loadOpenings(file), /lead to/);
    fs.writeFileSync(file, 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1 ; moves e2e5\n');
    assert.throws(() => loadOpenings(file), /illegal move/);
    fs.writeFileSync(file, 'not a fen\n');
    assert.throws(() => loadOpenings(file), /bad FEN/);
  });

  it('writes PGN that chessops reads back, from a position with Black to move', () => {
    const fen = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';
    const b = board(fen);
    b.playLine(['e5', 'Nf3', 'Nc6']);
    const game = {
      board: b, result: '1/2-1/2', termination: 'adjudication', reason: 'Draw {after} 2 moves',
      timings: [1, 2, 3].map((i) => ({ leftMs: 1000 * i })), claims: [{ name: 'X', result: '1-0', comment: 'huh' }],
    };
    const opening = { ...START, fen, isStart: false, name: 'King pawn' };
    const pgn = (white) => gamePgn(game, {
      event: 'e', site: 's', date: '2024.01.01', round: 1, white, black: 'B', tc: { text: '1+0' }, opening,
    });
    assert.match(pgn('A "quoted"'), /\[White "A \\"quoted\\""\]/);
    const text = pgn('A');
    assert.match(text, /^\[Event "e"\]\n\[Site "s"\]\n\[Date "2024.01.01"\]\n\[Round "1"\]\n\[White "A"\]\n\[Black "B"\]\n\[Result "1\/2-1\/2"\]\n/);
    assert.match(text, /\[SetUp "1"\]\n\[FEN "[^"]+"\]/);
    assert.doesNotMatch(text, /Variant/);
    assert.match(text, /1\.\.\. e5 \{\[%clk 0:00:01.00\]\} 2\. Nf3/);
    assert.match(text, /2\.\.\. Nc6 \{\[%clk 0:00:03.00\] Draw after 2 moves;\s+X claimed 1-0: huh\} 1\/2-1\/2\n/);
    const back = parseGame(text);
    assert.equal(makeFen(back.pos.toSetup()), b.fen());
    assert.equal(back.termination, 'adjudication');
  });

  it('writes Chess960 games with their variant and start position, castling as O-O', () => {
    const fen = chess960Fen(0); // bbqnnrkr
    const b = board(fen, true);
    b.playLine(['f2f4', 'f7f5', 'f1f3', 'f8f6', 'O-O', 'g8h8']); // the kings stay, the rooks go to f1 and f8
    const game = { board: b, result: '*', termination: 'adjudication', reason: 'stop', timings: b.history.map(() => ({ leftMs: 0 })), claims: [] };
    const text = gamePgn(game, {
      event: 'e', site: 's', date: '2024.01.01', round: 1, white: 'A', black: 'B', tc: { text: '1+0' },
      opening: { fen, isStart: false, setupMoves: null, name: 'Chess960 #0' },
    });
    assert.match(text, /\[Variant "Chess960"\]\n\[SetUp "1"\]\n\[FEN "bbqnnrkr\/pppppppp\/8\/8\/8\/8\/PPPPPPPP\/BBQNNRKR w KQkq - 0 1"\]/);
    assert.match(text, /3\. O-O \{\[%clk 0:00:00.00\]\} 3\.\.\. O-O /);
    assert.equal(makeFen(parseGame(text).pos.toSetup()), b.fen());
  });
});

// a few at a time: started all at once, the engines of a loaded machine miss their start-up time
describe('matches', { concurrency: 4 }, () => {
  it('fairymax vs phalanx over xboard, from the openings', async () => {
    const cwd = fs.mkdtempSync(path.join(tmp, 'cwd-'));
    const log = path.join(tmp, 'fp.log');
    const r = await match(['--engine1', 'fairymax', '--engine2', 'phalanx -l- -b- -t 32768 -g phalanx.log', '--games', '2',
      '--tc', '2+0.05', '--grace-ms', '300', '--max-moves', '80', '--openings', OPENINGS, '--cwd', cwd, '--log', log]);
    assert.equal(r.code, 0, r.out);
    assert.ok(fs.existsSync(path.join(cwd, 'phalanx.log')), 'phalanx ran in --cwd');
    const sent = fs.readFileSync(log, 'utf8');
    assert.match(sent, /^ +[\d.]+ 1> xboard$/m);
    assert.match(sent, /^ +[\d.]+ 2> setboard /m); // phalanx has setboard, fairymax gets the opening's moves
    assert.doesNotMatch(sent, /1> setboard|> random|> hard/);
    assert.equal(r.games.length, 2);
    // same opening, colours swapped
    assert.deepEqual([r.games[0].white, r.games[1].black], ['Fairy-Max 5.0b', 'Fairy-Max 5.0b']);
    assert.equal(r.games[0].text.match(/\[FEN "(.*)"\]/)[1], r.games[1].text.match(/\[FEN "(.*)"\]/)[1]);
    for (const g of r.games) assert.match(g.result, /^(1-0|0-1|1\/2-1\/2)$/);
    for (const g of r.games) assert.match(g.termination, /^(normal|adjudication)$/);
    assert.match(r.out, /Score engine1 \(Fairy-Max 5\.0b\): \+\d+ -\d+ =\d+ {2}\d\.\d\/2/);
  });

  it('stockfish over UCI vs fairymax over xboard', async () => {
    const r = await match(['--engine1', 'stockfish', '--proto1', 'uci', '--engine2', 'fairymax', '--games', '2',
      '--tc', '2+0.05', '--grace-ms', '300', '--max-moves', '80']);
    assert.equal(r.code, 0, r.out);
    assert.equal(r.games.length, 2);
    for (const g of r.games) {
      assert.match(g.result, /^(1-0|0-1|1\/2-1\/2)$/);
      assert.match(g.termination, /^(normal|adjudication)$/);
      if (/mates/.test(g.text)) assert.ok(g.pos.isCheckmate());
    }
  });

  it('catches an illegal move by engine1, and fails the run', async () => {
    const r = await match([...fake('illegal'), '--engine2', 'fairymax', '--games', '2', '--tc', '2+0']);
    assert.equal(r.code, 1, r.out);
    assert.deepEqual(r.games.map((g) => [g.result, g.termination]), [['0-1', 'illegal move'], ['1-0', 'illegal move']]);
    assert.match(r.out, /engine1 \(Fake illegal\): illegal move: played the illegal move e2e5/);
    assert.match(r.out, /FAIL: /);
  });

  it('does not fail the run for faults of engine2', async () => {
    const r = await match(['--engine1', 'fairymax', '--engine2', `${FAKE} uci illegal`, '--proto2', 'uci',
      '--games', '2', '--tc', '2+0']);
    assert.equal(r.code, 0, r.out);
    assert.deepEqual(r.games.map((g) => g.result), ['1-0', '0-1']);
    assert.match(r.out, /engine2 \(Fake illegal\): illegal move/);
  });

  it('scores a crash as a loss and restarts the engine for the next game', async () => {
    const r = await match([...fake('crash', 'uci'), '--engine2', 'fairymax', '--games', '2', '--tc', '2+0']);
    assert.equal(r.code, 1, r.out);
    assert.deepEqual(r.games.map((g) => [g.result, g.termination]), [['0-1', 'abandoned'], ['1-0', 'abandoned']]);
    assert.equal(r.out.match(/crash: crashed \(exit code 3\)/g).length, 2);
  });

  it('kills a hanging engine and scores a loss on time', async () => {
    const r = await match([...fake('hang'), '--engine2', 'fairymax', '--games', '2', '--tc', '0.5+0', '--hang-ms', '1000']);
    assert.equal(r.code, 1, r.out);
    assert.deepEqual(r.games.map((g) => [g.result, g.termination]), [['0-1', 'time forfeit'], ['1-0', 'time forfeit']]);
    assert.equal(r.out.match(/: hang: /g).length, 2);
  });

  it('flags a move that comes after the clock ran out', async () => {
    // 0.2 s on the clock, the move after 1.5 s: far past the grace, well before the hang limit
    const r = await match([...fake('slow'), '--engine2', 'fairymax', '--games', '1', '--tc', '0.2+0']);
    assert.equal(r.code, 1, r.out);
    assert.deepEqual(r.games.map((g) => [g.result, g.termination]), [['0-1', 'time forfeit']]);
    assert.match(r.out, /time forfeit: lost on time/);
  });

  it('rejects a false draw claim', async () => {
    const r = await match([...fake('claim'), '--engine2', 'fairymax', '--games', '1', '--tc', '2+0']);
    assert.equal(r.code, 1, r.out);
    assert.deepEqual(r.games.map((g) => [g.result, g.termination]), [['0-1', 'rules infraction']]);
  });

  it('scores an engine that refuses a legal move', async () => {
    const r = await match([...fake('reject'), '--engine2', `${FAKE} xboard legal`, '--games', '1']);
    assert.equal(r.code, 1, r.out);
    assert.deepEqual(r.games.map((g) => [g.result, g.termination]), [['0-1', 'rules infraction']]);
    assert.match(r.out, /rejected move: rejected the legal move/);
  });

  it('adjudicates a draw at the move limit', async () => {
    const r = await match([...fake('legal'), '--engine2', `${FAKE} xboard legal`, '--games', '1', '--max-moves', '3']);
    assert.equal(r.code, 0, r.out);
    assert.deepEqual(r.games.map((g) => [g.result, g.termination, g.plies]), [['1/2-1/2', 'adjudication', 6]]);
  });

  it('plays Chess960 with each engine in its own castling notation', async () => {
    // White's first legal move is the long castling, king b1 taking the rook on a1
    const file = path.join(tmp, 'castle-first.fen');
    fs.writeFileSync(file, 'rk6/pppppppp/8/8/8/8/PPPPPPPP/RK6 w Qq - 0 1\n');
    const log = path.join(tmp, '960.log');
    const r = await match([...fake('legal'), '--engine2', `${FAKE} uci legal`, '--proto2', 'uci', '--variant', 'chess960',
      '--openings', file, '--games', '2', '--max-moves', '3', '--log', log]);
    assert.equal(r.code, 0, r.out);
    assert.match(r.out, /Incidents: none/);
    const sent = fs.readFileSync(log, 'utf8');
    assert.match(sent, /1> variant fischerandom\n/);
    assert.match(sent, /2> setoption name UCI_Chess960 value true\n/);
    assert.match(sent, /2> position fen rk6\/pppppppp\/8\/8\/8\/8\/PPPPPPPP\/RK6 w Qq - 0 1 moves b1a1\n/);
    assert.match(sent, /1> usermove O-O-O\n/);
    assert.deepEqual(r.games.map((g) => g.text.match(/1\. (\S+)/)[1]), ['O-O-O', 'O-O-O']);
    for (const g of r.games) assert.match(g.text, /\[Variant "Chess960"\]/);
  });

  it('plays Stockfish over UCI_Chess960 from seeded start positions', async () => {
    const r = await match(['--engine1', 'stockfish', '--proto1', 'uci', '--engine2', `${FAKE} xboard legal`,
      '--variant', 'chess960', '--seed', '3', '--games', '2', '--tc', '2+0.05', '--grace-ms', '300', '--max-moves', '40']);
    assert.equal(r.code, 0, r.out);
    assert.match(r.out, /Incidents: none/);
    const [first, second] = r.games.map((g) => g.text.match(/\[FEN "(.*)"\]/)[1]);
    assert.equal(first, second);
    assert.equal(first, chess960Openings(3, 1)[0].fen);
  });

  it('judges the results engines state once the rules end a game', async () => {
    // White's first legal move, Nxc2, leaves too little material to mate
    const file = path.join(tmp, 'bare.fen');
    fs.writeFileSync(file, '7k/8/8/8/8/8/2p5/N6K w - - 0 1\n');
    const args = ['--engine2', `${FAKE} xboard legal`, '--openings', file, '--games', '2'];
    const right = await match([...fake('judge'), ...args]);
    assert.equal(right.code, 0, right.out);
    assert.deepEqual(right.games.map((g) => [g.result, g.plies]), [['1/2-1/2', 1], ['1/2-1/2', 1]]);
    // one claim after its own move, one after its opponent's
    for (const g of right.games) assert.match(g.text, /Insufficient material; Fake judge claimed 1\/2-1\/2:\s+Insufficient material/);
    const wrong = await match([...fake('misjudge'), ...args]);
    assert.equal(wrong.code, 1, wrong.out);
    assert.equal(wrong.out.match(/false claim: claimed 1-0 \{Insufficient material\}, but the game ended 1\/2-1\/2/g).length, 2);
  });

  it('answers usage errors with status 2', async () => {
    const noSetboard = path.join(tmp, 'fen-only.fen');
    fs.writeFileSync(noSetboard, 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n');
    const cases = [
      ['--engine1', 'fairymax'],
      ['--engine1', 'fairymax', '--engine2', 'fairymax', '--tc', '10:0.1'],
      ['--engine1', 'fairymax', '--engine2', 'fairymax', '--proto2', 'cecp'],
      ['--engine1', 'fairymax', '--engine2', 'no-such-engine-here'],
      ['--engine1', 'fairymax', '--engine2', 'fairymax', '--bogus', '1'],
      ['--engine1', 'fairymax', '--engine2', 'phalanx', '--openings', noSetboard],
      ['--engine1', 'fairymax', '--engine2', 'phalanx', '--variant', 'chess960'],
      ['--engine1', 'fairymax', '--engine2', 'fairymax', '--variant', 'crazyhouse'],
      ['--engine1', 'fairymax', '--engine2', 'fairymax', '--castling1', 'o-o'],
      ['--engine1', 'phalanx', '--engine2', 'stockfish', '--variant', 'chess960', '--castling1', 'king'],
    ];
    for (const args of cases) {
      const r = await match(args);
      assert.equal(r.code, 2, `${args.join(' ')}\n${r.out}`);
    }
  });
});
