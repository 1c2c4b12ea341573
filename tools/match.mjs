#!/usr/bin/env node
// Plays a match between two chess engines (xboard or UCI), standard chess or
// Chess960, with an independent referee. Exit status: 0 when engine1 played
// cleanly (no illegal move, false claim, crash, hang or time loss), 1
// otherwise, 2 for usage errors.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Hub, Log, createEngine, resolveCommand, EngineFault } from './lib/engine.mjs';
import { playGame, closeGame } from './lib/referee.mjs';
import { Board, CASTLING_STYLES } from './lib/board.mjs';
import { START, chess960Openings, loadOpenings, gamePgn } from './lib/pgn.mjs';

const USAGE = `usage: node tools/match.mjs --engine1 CMD --engine2 CMD [options]

  --engine1/--engine2 CMD   engine command; arguments split on blanks; bare names
                            are also looked up in /usr/games
  --proto1/--proto2 P       xboard (default) or uci
  --name1/--name2 NAME      display name (default: the name the engine gives)
  --option1/--option2 N=V   engine option (UCI setoption, xboard "option"); repeatable
  --castling1/--castling2 S how the engine writes castling: king (its two-square
                            move), rook (king takes own rook) or san (O-O, O-O-O);
                            default king, in Chess960 rook for UCI engines with
                            UCI_Chess960 (set to true) and san for the others
  --variant V               standard (default) or chess960
  --seed N                  Chess960 without --openings: start positions drawn
                            from the 960 arrays with this seed (default 1)
  --games N                 number of games (default 2)
  --tc BASE+INC             seconds, floats allowed (default 10+0.1)
  --pgn FILE                write the games there
  --openings FILE           one FEN a line, each played twice with colours swapped
  --max-moves N             adjudicate a draw after N full moves (default 200)
  --grace-ms MS             clock tolerance for pipe latency (default 100)
  --hang-ms MS              wait beyond the clock before killing an engine (default 5000)
  --cwd DIR                 directory the engines run in (default: the current one)
  --log FILE                every line sent and received, timestamped
`;

class UsageError extends Error {}

const VALUED = ['engine1', 'engine2', 'proto1', 'proto2', 'name1', 'name2', 'castling1', 'castling2', 'variant',
  'seed', 'games', 'tc', 'pgn', 'openings', 'max-moves', 'grace-ms', 'hang-ms', 'cwd', 'log'];
const REPEATED = ['option1', 'option2'];

function parseArgs(argv) {
  const opts = { option1: [], option2: [] };
  for (let i = 0; i < argv.length; i++) {
    let arg = argv[i];
    if (arg === '-h' || arg === '--help') {
      process.stdout.write(USAGE);
      process.exit(0);
    }
    if (!arg.startsWith('--')) throw new UsageError(`unexpected argument '${arg}'`);
    arg = arg.slice(2);
    let value;
    const eq = arg.indexOf('=');
    if (eq >= 0) [arg, value] = [arg.slice(0, eq), arg.slice(eq + 1)];
    if (!VALUED.includes(arg) && !REPEATED.includes(arg)) throw new UsageError(`unknown option --${arg}`);
    if (value === undefined) {
      if (i + 1 >= argv.length) throw new UsageError(`--${arg} needs a value`);
      value = argv[++i];
    }
    if (REPEATED.includes(arg)) opts[arg].push(value);
    else opts[arg] = value;
  }
  for (const k of ['engine1', 'engine2']) if (!opts[k]) throw new UsageError(`--${k} is required`);

  const int = (key, dflt, min) => {
    if (opts[key] === undefined) return dflt;
    if (!/^\d+$/.test(opts[key]) || Number(opts[key]) < min) throw new UsageError(`--${key} must be an integer >= ${min}`);
    return Number(opts[key]);
  };
  const tcText = opts.tc ?? '10+0.1';
  const m = /^(\d+(?:\.\d+)?|\.\d+)(?:\+(\d+(?:\.\d+)?|\.\d+))?$/.exec(tcText);
  if (!m || Number(m[1]) <= 0) throw new UsageError(`--tc must be BASE+INC in seconds, e.g. 10+0.1 (got '${tcText}')`);

  const variant = opts.variant ?? 'standard';
  if (!['standard', 'chess960'].includes(variant)) throw new UsageError('--variant must be standard or chess960');
  const chess960 = variant === 'chess960';
  const engines = [1, 2].map((n) => {
    const words = opts[`engine${n}`].trim().split(/\s+/);
    const exe = resolveCommand(words[0]);
    if (!exe) throw new UsageError(`engine${n}: '${words[0]}' not found or not executable`);
    const proto = opts[`proto${n}`] ?? 'xboard';
    if (!['xboard', 'uci'].includes(proto)) throw new UsageError(`--proto${n} must be xboard or uci`);
    const castling = opts[`castling${n}`] ?? null;
    if (castling !== null && !CASTLING_STYLES.includes(castling)) {
      throw new UsageError(`--castling${n} must be one of ${CASTLING_STYLES.join(', ')}`);
    }
    // in Chess960 the king's destination may be a square it also reaches by an ordinary move
    if (castling === 'king' && chess960) throw new UsageError(`--castling${n} king cannot name Chess960 castling`);
    return { argv: [exe, ...words.slice(1)], proto, name: opts[`name${n}`], options: opts[`option${n}`], castling };
  });
  const games = int('games', 2, 1);

  const cwd = path.resolve(opts.cwd ?? '.');
  if (!fs.existsSync(cwd) || !fs.statSync(cwd).isDirectory()) throw new UsageError(`--cwd: no directory ${cwd}`);
  let openings = [START];
  if (opts.openings) {
    try {
      openings = loadOpenings(opts.openings, { chess960 });
    } catch (e) {
      throw new UsageError(`--openings: ${e.message}`);
    }
  } else if (chess960) {
    openings = chess960Openings(int('seed', 1, 0), Math.ceil(games / 2));
  }
  return {
    engines,
    chess960,
    games,
    tc: { text: tcText, baseMs: Number(m[1]) * 1000, incMs: Number(m[2] ?? 0) * 1000 },
    maxMoves: int('max-moves', 200, 1),
    graceMs: int('grace-ms', 100, 0),
    hangMs: int('hang-ms', 5000, 0),
    pgn: opts.pgn && path.resolve(opts.pgn),
    log: opts.log && path.resolve(opts.log),
    openings,
    cwd,
  };
}

const today = () => {
  const d = new Date();
  return `${d.getFullYear()}.${String(d.getMonth() + 1).padStart(2, '0')}.${String(d.getDate()).padStart(2, '0')}`;
};

/** Starts (or restarts) an engine; a failure is returned, not thrown. */
async function ensureRunning(engine) {
  if (!engine.needsRestart) return null;
  engine.kill();
  try {
    await engine.start();
    return null;
  } catch (e) {
    if (!(e instanceof EngineFault)) throw e;
    engine.kill();
    return e;
  }
}

async function main() {
  let cfg;
  try {
    cfg = parseArgs(process.argv.slice(2));
  } catch (e) {
    if (!(e instanceof UsageError)) throw e;
    process.stderr.write(`match: ${e.message}\n\n${USAGE}`);
    return 2;
  }

  const hub = new Hub();
  const log = new Log(cfg.log);
  const engines = cfg.engines.map((spec, i) =>
    createEngine(i + 1, spec.proto, { ...spec, cwd: cfg.cwd, hub, log, tc: cfg.tc, chess960: cfg.chess960 }));
  const stopAll = () => engines.forEach((e) => e.kill());
  for (const sig of ['SIGINT', 'SIGTERM']) process.on(sig, () => { stopAll(); process.exit(130); });

  try {
    for (const engine of engines) {
      const failure = await ensureRunning(engine);
      if (failure) {
        console.log(`FAIL: engine${engine.slot} could not be started: ${failure.message}`);
        return 1;
      }
    }
    // two engines may well call themselves the same; fixed, the names survive restarts
    if (engines[0].name === engines[1].name) engines.forEach((e) => (e.fixedName = e.name += ` #${e.slot}`));
    for (const engine of engines) {
      const bad = cfg.openings.findIndex((o) => !engine.canSetUp(o));
      if (bad >= 0) {
        process.stderr.write(`match: engine${engine.slot} (${engine.name}) has no setboard, and opening ${bad + 1} ` +
          `gives no 'moves' to reach it\n`);
        return 2;
      }
    }
    return await playMatch(cfg, engines, hub);
  } finally {
    for (const engine of engines) await engine.quit();
    log.close();
  }
}

async function playMatch(cfg, engines, hub) {
  if (cfg.pgn) fs.writeFileSync(cfg.pgn, '');
  const score = engines.map(() => ({ wins: 0, losses: 0, draws: 0 }));
  const incidents = [];
  const nameOf = (slot) => `engine${slot} (${engines[slot - 1].name})`;

  for (let g = 0; g < cfg.games; g++) {
    const opening = cfg.openings[Math.floor(g / 2) % cfg.openings.length];
    const [white, black] = g % 2 === 0 ? engines : [engines[1], engines[0]];
    const names = { white: white.name, black: black.name };

    let game = null;
    for (const [side, engine] of [['w', white], ['b', black]]) {
      const failure = game ? null : await ensureRunning(engine);
      if (failure) {
        game = {
          result: side === 'w' ? '0-1' : '1-0', termination: 'abandoned',
          reason: `${engine.name} could not be restarted`, fault: { side, kind: failure.kind, detail: failure.detail },
          board: Board.fromFen(opening.fen, { chess960: cfg.chess960 }), timings: [], claims: [],
        };
      }
    }
    if (!game) {
      game = await playGame({
        white, black, hub, opening, chess960: cfg.chess960, tc: cfg.tc,
        graceMs: cfg.graceMs, hangMs: cfg.hangMs, maxMoves: cfg.maxMoves,
      });
      await closeGame(game, white, black);
    }

    const plies = game.board.history.length;
    const from = opening.name ? `, ${opening.name}` : '';
    console.log(`Game ${g + 1}: ${names.white} - ${names.black}  ${game.result}  ` +
      `[${game.termination}] ${game.reason} (${plies} plies${from})`);
    const [wScore, bScore] = [score[white.slot - 1], score[black.slot - 1]];
    if (game.result === '1-0') (wScore.wins++, bScore.losses++);
    else if (game.result === '0-1') (bScore.wins++, wScore.losses++);
    else (wScore.draws++, bScore.draws++);
    if (game.fault) {
      const slot = (game.fault.side === 'w' ? white : black).slot;
      incidents.push({ game: g + 1, slot, kind: game.fault.kind, detail: game.fault.detail });
    }
    if (cfg.pgn) {
      fs.appendFileSync(cfg.pgn, gamePgn(game, {
        event: `${engines[0].name} vs ${engines[1].name}`, site: os.hostname(), date: today(),
        round: g + 1, white: names.white, black: names.black, tc: cfg.tc, opening,
      }));
    }
  }

  console.log('');
  engines.forEach((e, i) => {
    const s = score[i];
    const points = s.wins + s.draws / 2;
    console.log(`Score ${nameOf(e.slot)}: +${s.wins} -${s.losses} =${s.draws}  ${points.toFixed(1)}/${cfg.games}`);
  });
  if (incidents.length) {
    console.log('\nIncidents:');
    for (const inc of incidents) console.log(`  game ${inc.game}: ${nameOf(inc.slot)}: ${inc.kind}: ${inc.detail}`);
  } else {
    console.log('\nIncidents: none');
  }

  const own = incidents.filter((inc) => inc.slot === 1);
  if (own.length) {
    const kinds = [...new Set(own.map((inc) => inc.kind))].join(', ');
    console.log(`\nFAIL: ${nameOf(1)} had ${own.length} incident(s): ${kinds}`);
    return 1;
  }
  console.log(`\nOK: ${nameOf(1)} played all ${cfg.games} game(s) cleanly`);
  return 0;
}

// exit explicitly: a stray engine child must not keep the referee alive
process.exit(await main());
