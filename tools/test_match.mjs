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
import { Chess } from 'chess.js';
import { findLegalMove, judgePosition } from './lib/referee.mjs';
import { loadOpenings, gamePgn, START } from './lib/pgn.mjs';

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

/** Reads a game back with chess.js: its moves must replay, its result tag must close it. */
function parseGame(text) {
  const chess = new Chess();
  chess.loadPgn(text);
  const tag = (k) => (new RegExp(`^\\[${k} "([^"]*)"\\]`, 'm').exec(text) || [])[1];
  const result = tag('Result');
  assert.ok(text.trimEnd().endsWith(result), `movetext ends with the result ${result}`);
  return { text, chess, result, termination: tag('Termination'), white: tag('White'), black: tag('Black') };
}

const fake = (mode, proto = 'xboard') => ['--engine1', `${FAKE} ${proto} ${mode}`, '--proto1', proto];

describe('referee rules', () => {
  it('takes coordinate moves, castling as the king move, and promotions only with a piece', () => {
    const c = new Chess('r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1');
    assert.equal(findLegalMove(c, 'e1g1').san, 'O-O');
    assert.equal(findLegalMove(c, 'e1c1').san, 'O-O-O');
    assert.equal(findLegalMove(c, 'b7a8q').san, 'bxa8=Q+');
    assert.equal(findLegalMove(c, 'b7b8n').san, 'b8=N');
    assert.equal(findLegalMove(c, 'b7b8'), null);
    assert.equal(findLegalMove(c, 'e1e3'), null);
    assert.equal(findLegalMove(c, '0000'), null);
    assert.equal(findLegalMove(new Chess(), 'Nf3').lan, 'g1f3');
    assert.equal(findLegalMove(new Chess(), 'e2e5'), null);
  });

  it('ends games by mate, stalemate, material, repetition and the fifty-move rule', () => {
    const mate = new Chess();
    for (const m of ['f3', 'e5', 'g4', 'Qh4#']) mate.move(m);
    assert.deepEqual(judgePosition(mate), { result: '0-1', reason: 'Black mates' });
    assert.equal(judgePosition(new Chess('7k/5Q2/6K1/8/8/8/8/8 b - - 0 1')).reason, 'Stalemate');
    assert.equal(judgePosition(new Chess('8/8/4k3/8/8/3KN3/8/8 w - - 0 1')).reason, 'Insufficient material');
    assert.equal(judgePosition(new Chess('8/8/4k3/8/8/3K4/4P3/8 w - - 99 80')), null);
    assert.equal(judgePosition(new Chess('8/8/4k3/8/8/3K4/4P3/8 w - - 100 80')).reason, 'Fifty-move rule');
    const rep = new Chess();
    for (const m of ['Nf3', 'Nf6', 'Ng1', 'Ng8', 'Nf3', 'Nf6', 'Ng1']) rep.move(m);
    assert.equal(judgePosition(rep), null);
    rep.move('Ng8');
    assert.equal(judgePosition(rep).reason, 'Threefold repetition');
    assert.equal(judgePosition(new Chess()), null);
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

  it('writes PGN that chess.js reads back, from a position with Black to move', () => {
    const fen = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';
    const chess = new Chess(fen);
    for (const m of ['e5', 'Nf3', 'Nc6']) chess.move(m);
    const game = {
      chess, result: '1/2-1/2', termination: 'adjudication', reason: 'Draw {after} 2 moves',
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
    assert.match(text, /1\.\.\. e5 \{\[%clk 0:00:01.00\]\} 2\. Nf3/);
    assert.match(text, /2\.\.\. Nc6 \{\[%clk 0:00:03.00\] Draw after 2 moves;\s+X claimed 1-0: huh\} 1\/2-1\/2\n/);
    const back = parseGame(text);
    assert.equal(back.chess.fen(), chess.fen());
    assert.equal(back.termination, 'adjudication');
  });
});

describe('matches', { concurrency: true }, () => {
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
      if (/mates/.test(g.text)) assert.ok(g.chess.isCheckmate());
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
    assert.deepEqual(r.games.map((g) => [g.result, g.termination, g.chess.history().length]), [['1/2-1/2', 'adjudication', 6]]);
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
    ];
    for (const args of cases) {
      const r = await match(args);
      assert.equal(r.code, 2, `${args.join(' ')}\n${r.out}`);
    }
  });
});
