-- A global script: a score line, a rating of its own and some hscript.
local ratingCalls = 0
local scoreUpdates = 0
local label = nil

function onCreatePost()
    luaDebugMode = true
    makeLuaText('modScore', 'Notes: 0', 300, 20, 640)
    setTextFont('modScore', 'grumb.ttf')
    setTextSize('modScore', 20)
    setTextAlignment('modScore', 'left')
    addLuaText('modScore')

    addHaxeLibrary('FlxText', 'flixel.text')
    label = runHaxeCode([[
        var t = new FlxText(20, 600, 0, "hscript", 18);
        t.cameras = [game.camHUD];
        game.add(t);
        setVar('modLabel', t);
        FlxTween.tween(t, {alpha: 0.5}, 0.5, {ease: FlxEase.quadInOut, onComplete: function(tw) {
            setVar('labelFaded', true);
        }});
        new FlxTimer().start(0.25, function(tmr) {
            setVar('labelTicks', tmr.elapsedLoops);
        }, 3);
        if (ClientPrefs.shaders) {
            game.initLuaShader('wave');
            game.camHUD.setFilters([new ShaderFilter(game.createRuntimeShader('wave'))]);
        }
        t.text;
    ]])
    setProperty('modLabel.x', 30)
end

function onRecalculateRating()
    ratingCalls = ratingCalls + 1
    if getProperty('songMisses') == 0 and getProperty('songHits') > 0 then
        setRatingPercent(1)
        setRatingName('Flawless')
        setRatingFC('PFC')
        return Function_Stop
    end
end

function onUpdateScore(miss)
    scoreUpdates = scoreUpdates + 1
    setTextString('modScore', 'Notes: ' .. getHits())
end

function report()
    return tostring(label) .. '|' .. tostring(getProperty('modLabel.x')) .. '|' .. ratingCalls .. '|' .. scoreUpdates
end
