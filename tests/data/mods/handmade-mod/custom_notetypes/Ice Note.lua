-- "Ice Note": a pale note that must not be hit; hitting one chills the
-- player (health down, screen shake), letting it pass is fine.
local hit = 0
local missed = 0

function onCreate()
    for i = 0, getProperty('unspawnNotes.length') - 1 do
        if getPropertyFromGroup('unspawnNotes', i, 'noteType') == 'Ice Note' then
            setPropertyFromGroup('unspawnNotes', i, 'color', getColorFromHex('99DDFF'))
            if getPropertyFromGroup('unspawnNotes', i, 'mustPress') then
                setPropertyFromGroup('unspawnNotes', i, 'ignoreNote', true)
            end
        end
    end
end

function goodNoteHit(id, direction, noteType, isSustainNote)
    if noteType == 'Ice Note' then
        hit = hit + 1
        addHealth(-0.2)
        cameraShake('game', 0.01, 0.2)
    end
end

function noteMiss(id, direction, noteType, isSustainNote)
    if noteType == 'Ice Note' then
        missed = missed + 1
    end
end

function opponentNoteHit(id, direction, noteType, isSustainNote)
    if noteType == 'Ice Note' then
        setPropertyFromGroup('opponentStrums', direction, 'alpha', 0.5)
        noteTweenAlpha('iceThaw' .. direction, direction, 1, 0.4, 'linear')
    end
end

function report()
    return hit .. '|' .. missed
end
